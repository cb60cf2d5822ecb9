/*
 * Replaces a file in one step by writing a temporary beside it and renaming that over the target.
 * The order carries the guarantee: contents are synced before the rename, and the folder after it,
 * so the name leads to either the old file or the complete new one. The first failure is kept as
 * the error text, the steps after it are skipped, and the temporary is removed.
 */
#include "platform/core/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

namespace hv {
namespace {

namespace fs = std::filesystem;

constexpr const char* kTempMarker = ".tmp-";
constexpr int kNameAttempts = 16;

// Lives in a function so that it exists before its first use. A hook that returns false makes
// write() fail just before the rename.
std::function<bool(const fs::path&)>& beforeRenameHook() {
    static std::function<bool(const fs::path&)> hook;
    return hook;
}

std::function<void(const fs::path&)>& beforeCreateHook() {
    static std::function<void(const fs::path&)> hook;
    return hook;
}

std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

std::string tempPrefix(const fs::path& path) { return path.filename().string() + kTempMarker; }

// A name nobody can have prepared on purpose in the time it takes to try it.
fs::path freshTempName(const fs::path& path) {
    static std::mt19937_64 rng{std::random_device{}()};
    char suffix[17];
    // The mask leaves 48 bits, which is exactly 12 hex digits with leading zeros.
    std::snprintf(suffix, sizeof suffix, "%012llx",
                  static_cast<unsigned long long>(rng() & 0xffffffffffffULL));
    fs::path temp = path;
    // Appends to the file name, not as a new path part: "a.sav" becomes "a.sav.tmp-" and the
    // digits. Staying in the same folder keeps the rename within one file system.
    temp += kTempMarker;
    temp += suffix;
    return temp;
}

// Creates a new temporary file; never opens one that exists, whatever it is.
int createExclusive(const fs::path& path, fs::path& temp, std::string& error) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temp = freshTempName(path);
        if (beforeCreateHook()) beforeCreateHook()(temp);
        // O_EXCL makes an existing name, even a dangling link, fail with EEXIST.
        int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) return fd;
        // Only a taken name is worth another try; an error such as a missing folder would come
        // back each time.
        if (errno != EEXIST) {
            error = errnoText("cannot create " + temp.string());
            return -1;
        }
    }
    error = "cannot create a temporary file for " + path.string() + ": every name tried was taken";
    return -1;
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // The system may take fewer bytes than offered, so the loop drops what was written and
        // offers the rest; an interrupted call is repeated.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

}  // namespace

std::vector<fs::path> AtomicFile::leftovers(const fs::path& path) {
    std::vector<fs::path> found;
    const std::string prefix = tempPrefix(path);
    std::error_code ec;
    // A bare file name has no parent path, and an empty path cannot be listed.
    const fs::path folder = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // A folder that cannot be opened gives an empty list, not an exception.
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        if (it->path().filename().string().rfind(prefix, 0) != 0) continue;
        // Folders are nobody's temporary file; links and files are.
        if (fs::is_directory(it->symlink_status(ec))) continue;
        found.push_back(it->path());
    }
    return found;
}

void AtomicFile::syncFolder(const fs::path& folder) {
    // Syncing the folder makes the rename itself last through a power cut. It is best effort: a
    // failure is not reported.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void AtomicFile::setBeforeRenameHook(std::function<bool(const fs::path&)> hook) {
    beforeRenameHook() = std::move(hook);
}

void AtomicFile::setBeforeCreateHook(std::function<void(const fs::path&)> hook) {
    beforeCreateHook() = std::move(hook);
}

std::string AtomicFile::write(const fs::path& path, std::string_view bytes) {
    for (const fs::path& stale : leftovers(path)) ::unlink(stale.c_str());

    fs::path temp;
    std::string error;
    int fd = createExclusive(path, temp, error);
    if (fd < 0) return error;

    // The error text is built before close(), which could overwrite errno.
    if (!writeAll(fd, bytes))
        error = errnoText("cannot write " + temp.string());
    else if (::fsync(fd) != 0)
        error = errnoText("cannot sync " + temp.string());
    // Runs after a failed write as well, so the descriptor is not leaked, but its own error counts
    // only if there was none before.
    if (::close(fd) != 0 && error.empty()) error = errnoText("cannot close " + temp.string());

    if (error.empty() && beforeRenameHook() && !beforeRenameHook()(temp))
        error = "the write was stopped before " + temp.string() + " replaced the file";
    // rename() replaces an existing target atomically; if the target is a link, the link is
    // replaced and not the file it points to.
    if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
        error = errnoText("cannot rename " + temp.string() + " to " + path.string());

    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    // The new file is already in place here, so this step cannot turn the result into an error.
    syncFolder(path.parent_path());
    return {};
}

}  // namespace hv
