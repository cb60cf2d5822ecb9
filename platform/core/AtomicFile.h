#pragma once
// Replacing a small file so that a crash, a full disk or a refused write at
// any moment leaves either the old bytes or the new ones, never a mix, and
// so that nothing already in the folder is ever written through.
//
// The bytes go to a temporary file of a fresh name next to PATH
// (PATH.tmp-XXXXXXXXXXXX), created exclusively: an existing file, a
// symbolic link or anything else at that name makes the create fail and
// another name is tried, so a link planted there is never followed. The
// file is synced and renamed over PATH (rename replaces a link at PATH
// itself, not what it points to), then the folder is synced so the rename
// lasts. On failure the temporary file is removed and PATH is untouched.
// Temporary files that a crash left behind for PATH are unlinked first
// (unlinking removes a name, never what a link points to).
//
// Used for every file the game replaces whole: decoration files,
// screenshots, recorded runs.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class AtomicFile {
public:
    // Returns an empty text on success, else why the write failed.
    static std::string write(const std::filesystem::path& path, std::string_view bytes);

    // Temporary files for `path` in its folder, left by writes that did not
    // finish (a crash); each write removes them before it starts.
    static std::vector<std::filesystem::path> leftovers(const std::filesystem::path& path);

    // Makes a finished rename in `folder` survive power loss. Best effort: a
    // folder that cannot be synced (some file systems refuse) still holds
    // the new name.
    static void syncFolder(const std::filesystem::path& folder);

    // Tests: runs after the temporary file is complete and synced, just
    // before the rename; returning false fails the write at that point, as
    // a crash or a refused rename would. nullptr removes the hook.
    static void setBeforeRenameHook(std::function<bool(const std::filesystem::path& temp)> hook);
    // Tests: runs with each temporary name just before it is created, so that
    // a test can put something there first, as another process could.
    static void setBeforeCreateHook(std::function<void(const std::filesystem::path& temp)> hook);
};

}  // namespace hv
