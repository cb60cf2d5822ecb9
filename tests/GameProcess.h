#pragma once
// Runs the game's own binary (the haulvarn built beside the tests) as a
// separate process, started directly without a shell, with its standard
// output and error captured: for what only a whole process shows (exit
// statuses, the command line, a run recorded by one process and replayed by
// another).
#include <filesystem>
#include <string>
#include <vector>

namespace hvtest {

struct ProcessResult {
    int status = -1;  // the exit status; -1 when it did not exit normally
    std::string out;  // standard output
    std::string err;  // standard error
};

// The haulvarn binary of this build tree.
std::filesystem::path gameBinary();
// Runs gameBinary() with `args` in `workDir` (the current folder when
// empty) and waits for it; `env` ("NAME=VALUE") adds to or replaces this
// process's environment for it.
ProcessResult runGame(const std::vector<std::string>& args, const std::filesystem::path& workDir = {},
                      const std::vector<std::string>& env = {});

}  // namespace hvtest
