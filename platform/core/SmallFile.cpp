/*
 * Reads a whole file under a size cap and renames a bad one to a free name beside it. Neither
 * function keeps state between calls, and file errors come back as text.
 */
#include "platform/core/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

namespace hv {

namespace fs = std::filesystem;

std::string SmallFile::read(const fs::path& file, std::size_t maxBytes, std::string& out) {
    out.clear();
    int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return std::string("it cannot be opened: ") + std::strerror(errno);
    struct stat st {};
    std::string why;
    // Asked of the open descriptor, so the answer concerns the very file read below even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
        why = std::string("its size cannot be read: ") + std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = "it is not a regular file";
    else if (std::size_t(st.st_size) > maxBytes)
        why = "it is far too large (" + std::to_string(st.st_size) + " bytes)";
    char buf[65536];
    while (why.empty()) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) why = std::string("it cannot be read: ") + std::strerror(errno);
        if (n <= 0) break;
        out.append(buf, std::size_t(n));
        // The file can grow after the size check, so each chunk is checked too; `out` overshoots
        // by at most one buffer before it is cleared.
        if (out.size() > maxBytes) why = "it grew past " + std::to_string(maxBytes) + " bytes while read";
    }
    ::close(fd);
    if (!why.empty()) out.clear();
    return why;
}

fs::path SmallFile::moveAside(const fs::path& file, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".damaged-" + stamp;
    fs::path aside = base;
    std::error_code ec;
    // A POSIX rename replaces an existing target, so taken names, dangling links included, are
    // passed over: a second file within the same second gets "-2".
    for (int n = 2; fs::exists(fs::symlink_status(aside, ec)); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(file, aside, ec);
    if (!ec) return aside;
    error = ec.message();
    return {};
}

}  // namespace hv
