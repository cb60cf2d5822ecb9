/*
 * Writes the bytes to a temporary neighbour, syncs and closes it, and only then renames it over
 * the target. The steps share one error text: the first failure fills it, later steps are skipped,
 * and the temporary file is removed. Syncing the folder comes last and cannot fail the write.
 */
#include "decor/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

std::function<bool(const std::filesystem::path&)>& beforeRenameHook() {
    static std::function<bool(const std::filesystem::path&)> hook;
    return hook;
}

// Reads errno, so call it straight after the failing call.
std::string errnoText(const std::string& what) { return what + ": " + std::strerror(errno); }

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may accept only part of the data: if it takes 4 of 10 bytes, the loop goes on with
        // the other 6. A call interrupted by a signal is simply repeated.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

// Makes a finished rename survive power loss; a folder that cannot be synced
// (some file systems refuse) still holds the new file, so this is best effort.
void syncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which stands for the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::filesystem::path AtomicFile::tempPathFor(const std::filesystem::path& path) {
    auto temp = path;
    // Appends to the file name itself, so a/b.json becomes a/b.json.tmp. Staying in the same
    // folder matters because rename cannot cross file systems.
    temp += ".tmp";
    return temp;
}

void AtomicFile::setBeforeRenameHook(std::function<bool(const std::filesystem::path&)> hook) {
    beforeRenameHook() = std::move(hook);
}

std::string AtomicFile::write(const std::filesystem::path& path, std::string_view bytes) {
    const auto temp = tempPathFor(path);
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return errnoText("cannot create " + temp.string());

    std::string error;
    // The sync must come before the rename; otherwise a power loss could leave the new name on
    // data that never reached the disk.
    if (!writeAll(fd, bytes))
        error = errnoText("cannot write " + temp.string());
    else if (::fsync(fd) != 0)
        error = errnoText("cannot sync " + temp.string());
    // Closes after a failure too, so the descriptor is not leaked, but keeps the earlier error.
    // Some file systems report a failed write only here.
    if (::close(fd) != 0 && error.empty()) error = errnoText("cannot close " + temp.string());

    if (error.empty() && beforeRenameHook() && !beforeRenameHook()(temp))
        error = "the write was stopped before " + temp.string() + " replaced the file";
    // On POSIX this replaces an existing file atomically: a reader opens either the old file or
    // the new one.
    if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
        error = errnoText("cannot rename " + temp.string() + " to " + path.string());

    if (!error.empty()) {
        ::unlink(temp.c_str());
        return error;
    }
    syncFolder(path.parent_path());
    return {};
}
