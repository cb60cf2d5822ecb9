#pragma once
// Reading the game's own small files in the data folder (ghosts, recorded
// runs) and keeping a bad one aside, so that nothing the player made is
// ever deleted and the next write starts clean.
#include <cstddef>
#include <filesystem>
#include <string>

namespace hv {

class SmallFile {
public:
    // Reads the whole regular file into `out` (links are not followed);
    // returns why it could not, empty on success. Larger than `maxBytes`
    // counts as a failure, so a wrong file never fills the memory.
    static std::string read(const std::filesystem::path& file, std::size_t maxBytes, std::string& out);
    // Renames `file` to FILE.damaged-YYYYMMDD-HHMMSS (with -2, -3, ... when
    // that is taken) and returns the new name; empty, with `error`, when the
    // rename fails.
    static std::filesystem::path moveAside(const std::filesystem::path& file, std::string& error);
};

}  // namespace hv
