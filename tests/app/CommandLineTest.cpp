// The command line as a tool outside the game sees it: a whole process, its
// exit status and what it prints.
#include <gtest/gtest.h>

#include <regex>

#include "GameProcess.h"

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
        {{"--frames", "-1"}, "--frames needs a whole number >= 0, got \"-1\""},
        {{"--autoplay", "career:16"}, "--autoplay: career levels are 1 to 15"},
        {{"--autoplay", "flying:1"}, "--autoplay: expected career:N, timetrial:N, parking:N or free"},
        {{"--autoplay", "career:5-2"}, "--autoplay: a series of levels is FIRST-LAST"},
        {{"--script", "a.scenario", "--autoplay", "free"}, "--script, --autoplay and --replay cannot be combined"},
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
