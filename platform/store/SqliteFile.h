#pragma once
// What the game's SQLite files (the store, the analytics sink) share: telling
// a damaged file from a refused one, and keeping a damaged file aside with
// its -wal, -shm and -journal under a name nobody else uses, so that it is
// looked at later and never deleted.
#include <filesystem>
#include <string>

namespace hv {

class SqliteFile {
public:
    // SQLITE_NOTADB or SQLITE_CORRUPT (extended codes included): the bytes
    // are not a sound database, as opposed to a file that is locked,
    // read-only or on a full disk.
    static bool isDamageCode(int rc);

    // Renames `file` and its side files to FILE.damaged-YYYYMMDD-HHMMSS
    // (with -N when that is taken). Side files go first: a stale -wal left
    // next to a fresh file would be replayed into it. On failure nothing is
    // left half moved and `error` says why.
    static bool moveAside(const std::filesystem::path& file, std::filesystem::path& target,
                          std::string& error);
};

}  // namespace hv
