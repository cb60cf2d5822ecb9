/*
 * Starts the game with posix_spawn, lets it write to two files in a fresh folder, and reads them
 * back once it has ended. Files need no reader while the child runs, so large output cannot block
 * it as a full pipe would.
 */
#include "GameProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TestEngine.h"
#include "TestFiles.h"
#include "platform/core/Assets.h"

extern char** environ;

namespace hvtest {

std::filesystem::path gameBinary() { return hv::Assets::programFolder().parent_path() / "haulvarn"; }

ProcessResult runGame(const std::vector<std::string>& args, const std::filesystem::path& workDir,
                      const std::vector<std::string>& env) {
    ProcessResult result;
    const auto dir = freshDir("process");
    const auto outFile = dir / "out", errFile = dir / "err";
    const std::string binary = gameBinary().string();
    // argv and envp hold bare pointers into strings owned by the caller, by binary and by environ,
    // which must stay unchanged until the spawn call returns.
    std::vector<char*> argv{const_cast<char*>(binary.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        bool replaced = false;
        // Compares up to and including the '=', so an added HOME=/x replaces HOME=/root but leaves
        // HOMEPAGE=y alone.
        for (const std::string& added : env)
            replaced = replaced || entry.compare(0, added.find('=') + 1, added, 0, added.find('=') + 1) == 0;
        if (!replaced) envp.push_back(*e);
    }
    for (const std::string& added : env) envp.push_back(const_cast<char*>(added.c_str()));
    envp.push_back(nullptr);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned == 0) {
        int status = 0;
        // Tries again when a signal interrupts the wait.
        while (waitpid(pid, &status, 0) < 0) {}
        // A child ended by a signal has no exit status, so the result keeps its -1.
        if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
        result.out = testfiles::slurp(outFile);
        result.err = testfiles::slurp(errFile);
    } else {
        result.err = "cannot start " + binary;
    }
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return result;
}

}  // namespace hvtest
