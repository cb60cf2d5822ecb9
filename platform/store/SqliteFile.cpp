/*
 * Tells whether a SQLite result code means a broken file, and renames a database with its side
 * files to an unused, time-stamped name.
 */
#include "platform/store/SqliteFile.h"

#include <sqlite3.h>

#include <ctime>
#include <string_view>
#include <system_error>
#include <vector>

namespace hv {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kSideFiles[] = {"-wal", "-shm", "-journal"};

std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path out = path;
    out += std::string(suffix);
    return out;
}

}  // namespace

bool SqliteFile::isDamageCode(int rc) {
    // Extended codes keep the primary code in the low byte: SQLITE_CORRUPT_VTAB is 267, and 267 &
    // 0xff is 11, SQLITE_CORRUPT.
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

bool SqliteFile::moveAside(const fs::path& file, fs::path& target, std::string& error) {
    std::string base = file.string() + ".damaged-" + timestamp();
    std::error_code ec;
    // A leftover side file also makes a name taken, as a rename would replace it; the second try
    // ends in "-2".
    for (int n = 1;; ++n) {
        target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        bool taken = fs::exists(target, ec);
        for (auto side : kSideFiles) taken = taken || fs::exists(withSuffix(target, side), ec);
        if (!taken) break;
    }
    std::vector<std::string_view> moved;
    // The database moves last, so a failure here leaves it under its own name.
    for (auto side : kSideFiles) {
        fs::path from = withSuffix(file, side);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, withSuffix(target, side), ec);
        if (ec) break;
        moved.push_back(side);
    }
    if (!ec) fs::rename(file, target, ec);
    if (!ec) return true;
    // Read before the renames back, which overwrite ec.
    error = ec.message();
    for (auto side : moved) fs::rename(withSuffix(target, side), withSuffix(file, side), ec);
    return false;
}

}  // namespace hv
