#pragma once
// Replacing a small file so that a crash, a full disk or a refused write at
// any moment leaves either the old bytes or the new ones, never a mix: the
// bytes go to PATH.tmp in the same folder, are synced, and the temporary
// file is renamed over PATH (then the folder is synced so the rename lasts).
// On failure the temporary file is removed and PATH is untouched. A
// temporary file left by a crash is simply overwritten by the next write.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

class AtomicFile {
public:
    // Returns an empty text on success, else why the write failed.
    static std::string write(const std::filesystem::path& path, std::string_view bytes);

    static std::filesystem::path tempPathFor(const std::filesystem::path& path);

    // Tests: runs after the temporary file is complete and synced, just
    // before the rename; returning false fails the write at that point, as
    // a crash or a refused rename would. nullptr removes the hook.
    static void setBeforeRenameHook(std::function<bool(const std::filesystem::path& temp)> hook);
};
