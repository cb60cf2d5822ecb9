// The command line as a tool outside the game sees it: a whole process, its
// exit status and what it prints.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "GameProcess.h"
#include "TestEngine.h"
#include "platform/core/Assets.h"

using hvtest::runGame;

TEST(CommandLine, HelpNamesEveryOptionAndTheScenarioCommands) {
    auto r = runGame({"--help"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* option : {"usage: haulvarn", "--headless", "--script FILE", "--autoplay MODE:N",
                               "--demo", "--data-dir DIR", "--seed N", "--screenshot FILE.png", "--frames N",
                               "--bench", "--events", "--version", "HAULVARN_ASSETS"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    for (const char* command : {"load SCENE", "press PATH", "call TYPE.OP", "drive THROTTLE STEER SECS",
                                "autopilot", "teleport", "prefs set", "expect active"})
        EXPECT_NE(r.out.find(command), std::string::npos) << command;
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(CommandLine, VersionIsTheNumberAndTheBuild) {
    auto r = runGame({"--version"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(
        std::regex_match(r.out, std::regex("haulvarn [0-9]+\\.[0-9]+\\.[0-9]+ \\(build [0-9a-f]{40}\\)\n")))
        << r.out;
}

TEST(CommandLine, AMistakeSaysWhatWasWrongWithTheUsageAndExitsTwo) {
    struct Case {
        std::vector<std::string> args;
        const char* said;
    };
    const Case cases[] = {
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--headless", "--script"}, "--script needs a script file"},
        {{"--seed", "twelve"}, "--seed needs a whole number >= 0, got \"twelve\""},
        {{"--seed", "-4"}, "--seed needs a whole number >= 0, got \"-4\""},
        {{"--frames", "-1"}, "--frames needs a whole number from 0 to 216000, got \"-1\""},
        // The runner's cap on `frames`: a screenshot after more would take
        // longer than anyone waits.
        {{"--screenshot", "a.png", "--frames", "216001"}, "--frames needs a whole number from 0 to 216000"},
        {{"--autoplay", "career:16"}, "--autoplay: career levels are 1 to 15"},
        {{"--autoplay", "flying:1"}, "--autoplay: expected career:N, timetrial:N, parking:N or free"},
        {{"--autoplay", "career:5-2"}, "--autoplay: a series of levels is FIRST-LAST"},
        {{"--script", "a.scenario", "--autoplay", "free"},
         "--script, --autoplay and --replay cannot be combined"},
        {{"--replay"}, "--replay needs a recorded run's file"},
    };
    for (const Case& c : cases) {
        auto r = runGame(c.args);
        EXPECT_EQ(r.status, 2) << c.said;
        EXPECT_NE(r.err.find(std::string("haulvarn: ") + c.said), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("usage: haulvarn"), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

// What --script names must be a script: a folder would read as an empty
// script that passes, a device would be read for ever, and a huge file
// would be held in memory whole. Each is refused with one line, exit 2.
TEST(CommandLine, AScriptThatIsNoScriptFileIsRefusedAndExitsTwo) {
    const auto dir = hvtest::freshDir("scripts");
    const auto big = dir / "big.scenario";
    {
        std::ofstream out(big, std::ios::binary);
        const std::string line(1023, '#');
        for (int i = 0; i < 5 * 1024; ++i) out << line << "\n";  // 5 MiB of comments
    }
    const struct {
        std::string script;
        const char* said;
    } cases[] = {
        {dir.string(), "is a folder, not a script"},
        {"/dev/zero", "is not a regular file"},
        {big.string(), "a script may hold at most 4194304 bytes"},
        {(dir / "missing.scenario").string(), "there is no such file"},
    };
    for (const auto& c : cases) {
        auto r = runGame({"--headless", "--script", c.script});
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_EQ(r.err.rfind("haulvarn: " + c.script + ": ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("passed"), std::string::npos) << "nothing ran: " << r.out;
    }
}

// HAULVARN_ASSETS is the one place every loader reads from: with each shipped
// file there made unreadable, the menu and the gameplay scene still start,
// and every loader names its file under that folder, none from elsewhere.
TEST(CommandLine, HaulvarnAssetsRedirectsEveryAsset) {
    const auto dir = hvtest::freshDir("assets-elsewhere");
    const auto assets = dir / "assets";
    std::filesystem::copy(hv::Assets::root(), assets,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::copy_symlinks);
    const char* files[] = {
        "menu.json",           "trucks.json",           "ads.json",          "daily_rewards.json",
        "progression.json",    "decor/banners.json",    "decor/poetry.json", "gameplay/scene.json",
        "gameplay/cargo.json", "levels/career_01.json", "world/world.json"};
    for (const char* f : files) std::ofstream(assets / f) << "{ not json";
    const auto script = dir / "visit.scenario";
    std::ofstream(script) << "load MainMenu\nwait 1\nload GamePlay\nwait 1\n";

    auto r = runGame({"--headless", "--script", script.string(), "--data-dir", (dir / "data").string()}, {},
                     {"HAULVARN_ASSETS=" + assets.string()});
    EXPECT_NE(r.out.find("0 failed"), std::string::npos) << r.out << r.err;
    for (const char* f : files) EXPECT_NE(r.err.find((assets / f).string()), std::string::npos) << f;
}
