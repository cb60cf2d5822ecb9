// Physics is deterministic for the same build, inputs and frame times: a
// minute of a real level under fixed driving input (the truck, its crates,
// traffic and pedestrians) ends in the same pose of every body, to the bit,
// when the same script runs twice in this process and once in a child
// process of the game binary.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sstream>
#include <string>
#include <vector>

#include "ScriptedGame.h"
#include "TestEngine.h"
#include "scripting/ScenarioScript.h"

extern char** environ;

namespace {

const std::string kScript = HAULVARN_SOURCE_DIR "/tests/scenarios/physics_determinism.scenario";
constexpr std::uint64_t kSeed = 4242;

struct Printed {
    std::vector<std::string> bodies;  // the "body ..." lines, in order
    std::string output;               // everything, for a failure message
};

Printed parse(const std::string& output) {
    Printed r{{}, output};
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("body ", 0) == 0) r.bodies.push_back(line);
    return r;
}

Printed runHere(const std::string& dirName) {
    hvtest::ScriptedGame game(hvtest::freshDir(dirName), kSeed);
    EXPECT_EQ(game.runner().run(loadScenario(kScript)), 0) << game.out();
    return parse(game.out());
}

// The game binary runs the script headless; its standard output comes back.
Printed runChild() {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::string seed = std::to_string(kSeed);
    std::vector<std::string> args = {HAULVARN_GAME_BINARY, "--headless", "--script", kScript, "--seed", seed};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string output;
    char buf[4096];
    for (ssize_t n; spawned == 0 && (n = ::read(fds[0], buf, sizeof buf)) > 0;)
        output.append(buf, std::size_t(n));
    ::close(fds[0]);
    int status = -1;
    if (spawned == 0) ::waitpid(pid, &status, 0);
    EXPECT_EQ(spawned, 0) << "cannot start " << HAULVARN_GAME_BINARY;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << output;
    return parse(output);
}

TEST(Determinism, SameLevelSeedAndInputGiveBitIdenticalPosesInAndAcrossProcesses) {
    Printed first = runHere("determinism_first");
    Printed second = runHere("determinism_second");
    Printed child = runChild();

    // The truck, its four crates and whatever else moves by physics.
    ASSERT_GE(first.bodies.size(), 5u) << first.output;
    EXPECT_EQ(second.bodies, first.bodies) << "twice in one process";
    EXPECT_EQ(child.bodies, first.bodies) << "in a child process:\n" << child.output;
}

}  // namespace
