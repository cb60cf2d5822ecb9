#pragma once
// Where the game's shipped content lives (levels, catalogues, configuration
// under one folder), found relative to the running program so that the game
// starts the same from any working directory and no build path is compiled
// in. Looked up in this order, the first existing folder winning:
//   1. $HAULVARN_ASSETS, when set and not empty (read on every call);
//   2. BIN/../share/haulvarn, an installed game (BIN: the program's folder);
//   3. BIN/assets and BIN/../assets, a build tree, where CMake links the
//      source tree's assets/ (test and benchmark programs sit one folder down).
// When none exists the installed place is returned, after one error line
// naming every place tried, so each loader still reports its missing file.
// Thread: any; the program's own folder is looked up once.
#include <filesystem>
#include <string_view>
#include <vector>

namespace hv {

class Assets {
public:
    static std::filesystem::path root();
    static std::filesystem::path file(std::string_view relative) { return root() / relative; }

    // The folder of the running program (from /proc/self/exe); empty if the
    // system does not say.
    static std::filesystem::path programFolder();
    // The places looked at after $HAULVARN_ASSETS, in order, for `program`'s folder.
    static std::vector<std::filesystem::path> candidates(const std::filesystem::path& programFolder);
};

}  // namespace hv
