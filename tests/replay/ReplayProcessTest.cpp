// Runs recorded by one process and played back by another, as a player
// would: the game binary plays a run with its autopilot, and a second game
// process replays the file it left in the data folder.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "GameProcess.h"
#include "TestEngine.h"
#include "TestFiles.h"
#include "replay/RunRecording.h"

namespace fs = std::filesystem;
using hvtest::runGame;

namespace {

// The one replay the run left in `dataDir`.
fs::path onlyReplay(const fs::path& dataDir) {
    // A missing replays folder makes the iterator throw, which fails the test. The count is
    // checked with EXPECT because ASSERT cannot be used in a function that returns a value. With
    // no file the result is an empty path; with several, it is whichever the directory lists
    // first.
    std::vector<fs::path> found;
    for (auto& e : fs::directory_iterator(dataDir / "replays")) found.push_back(e.path());
    EXPECT_EQ(found.size(), 1u);
    return found.empty() ? fs::path() : found.front();
}

// A file that does not decode is reported with its reason, and the caller goes on with a default
// recording, so its own comparisons may fail as well.
RunRecording decoded(const fs::path& file) {
    std::string error;
    auto rec = RunRecording::decode(testfiles::slurp(file), error);
    EXPECT_TRUE(rec) << error;
    return rec.value_or(RunRecording{});
}

// %a prints a float's exact value in hexadecimal (0.5 is 0x1p-1), so equal text means an equal
// pose with no rounding hidden. The wording, the order of the numbers and the line end must match
// what the game prints, since the tests search its output for this whole line.
std::string poseLine(const RunRecording& r) {
    char buf[256];
    std::snprintf(buf, sizeof buf, "final pose %a %a %a %a %a %a %a\n", r.position.x, r.position.y,
                  r.position.z, r.rotation.x, r.rotation.y, r.rotation.z, r.rotation.w);
    return buf;
}

// A recorded run of career level 1, made once for the refusal tests.
const fs::path& careerReplay() {
    // A static local is initialised on the first call only, so the game is started once and later
    // calls return the same path. If that run fails, the failure is reported in the test that
    // called first, and the path stays as it is for the others.
    static const fs::path file = [] {
        fs::path dir = hvtest::freshDir("recorded");
        auto r = runGame({"--headless", "--autoplay", "career:1", "--data-dir", dir.string()});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        return onlyReplay(dir);
    }();
    return file;
}

}  // namespace

// For each mode the first process writes a file, the test decodes it to learn the outcome, length
// and final pose, and the second process has to print the same three.
TEST(Replay, EachModeRecordedByTheAutopilotPlaysBackToTheSameEndInAnotherProcess) {
    struct Case {
        const char* run;
        RunRecording::Outcome outcome;
        const char* why;
    };
    const Case cases[] = {
        {"career:1", RunRecording::Outcome::Completed, "a career level to its goal"},
        {"timetrial:1", RunRecording::Outcome::Completed, "against the countdown"},
        {"parking:1", RunRecording::Outcome::Completed, "a parking level"},
        // The autopilot tours free mode's first road and the process ends
        // with the run still open: the run was left.
        {"free", RunRecording::Outcome::Left, "free mode, left when the process ends"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, because onlyReplay() expects to find a single file.
        fs::path dir = hvtest::freshDir("autoplay");
        auto played = runGame({"--headless", "--autoplay", c.run, "--data-dir", dir.string()});
        // Ends the whole test, not just this case: without a finished run there is nothing to
        // replay.
        ASSERT_EQ(played.status, 0) << c.why << "\n" << played.out << played.err;
        fs::path file = onlyReplay(dir);
        RunRecording rec = decoded(file);
        EXPECT_EQ(rec.run, c.run);
        EXPECT_EQ(rec.outcome, c.outcome) << c.why;
        // At 60 frames a second, 600 inputs are ten seconds.
        EXPECT_GT(rec.inputs.size(), 600u) << c.why << ": the truck drove for more than ten seconds";

        // From a working folder of its own, as a player replaying a file.
        auto replayed = runGame({"--headless", "--replay", file.string()}, hvtest::freshDir("elsewhere"));
        EXPECT_EQ(replayed.status, 0) << c.why << "\n" << replayed.out << replayed.err;
        // Frames are numbered from 0, so a run of 1500 frame times ends at frame 1499.
        EXPECT_NE(replayed.out.find(std::string(RunRecording::toString(c.outcome)) + " at frame " +
                                    std::to_string(rec.frameTimes.size() - 1)),
                  std::string::npos)
            << replayed.out;
        EXPECT_NE(replayed.out.find(poseLine(rec)), std::string::npos)
            << c.why << ": the final pose, to the bit\n"
            << replayed.out;
    }
}

TEST(Replay, AScriptsCallsBetweenFramesAndAnEndBetweenFramesPlayBackAsMade) {
    // Presses and a call between frames, a pause held over frames, held
    // driving input, and the failure called between two frames.
    const fs::path dir = hvtest::freshDir("script");
    const fs::path script = dir / "run.scenario";
    testfiles::put(script,
                   "prefs set mode 3\nprefs set StartTruckLevel 2\nprefs set TruckLevelCompleted 2\n"
                   "load GamePlay\npress cutbtn/cutscenoff\npress Canvas2/briefing/canvason\n"
                   "call GameManager.instructionfalse\ndrive 0.8 0.2 3\npress Paused\nwait 2\n"
                   "press gamePausedPanel/Resume\ndrive 1 -0.1 2\ncall GameManager.GameOver\n");
    // The data folder is kept apart from the script, in a subfolder of its own.
    auto played = runGame({"--headless", "--script", script.string(), "--data-dir", (dir / "data").string()});
    ASSERT_EQ(played.status, 0) << played.out << played.err;
    fs::path file = onlyReplay(dir / "data");
    RunRecording rec = decoded(file);
    EXPECT_EQ(rec.outcome, RunRecording::Outcome::Failed);
    // The script makes six presses and calls, so five is a floor, not the exact count. ASSERT also
    // keeps back() below from reading an empty list.
    ASSERT_GE(rec.calls.size(), 5u);
    // GameOver is the script's last line and is made outside any frame. Playback has to make this
    // call too, or the replayed run would not end as failed.
    EXPECT_EQ(rec.calls.back().op, "GameOver");
    EXPECT_EQ(rec.calls.back().at, RecordedCall::At::BeforeFrame);
    auto replayed = runGame({"--headless", "--replay", file.string()});
    EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
    EXPECT_NE(replayed.out.find(poseLine(rec)), std::string::npos) << replayed.out;
}

TEST(Replay, AFileWithOneByteChangedOrFromAnotherBuildIsRefusedWithOneLine) {
    const std::string good = testfiles::slurp(careerReplay());
    ASSERT_FALSE(good.empty());
    RunRecording other = decoded(careerReplay());
    // encode() seals the altered recording afresh, so its check sum is right and the build is the
    // only thing left to refuse.
    other.build = std::string(40, '0');
    std::string flipped = good;
    // XOR with 1 flips one bit, so the byte is sure to differ whatever it held.
    flipped[good.size() / 2] = char(flipped[good.size() / 2] ^ 0x01);
    struct Case {
        std::string bytes;
        const char* said;
        const char* why;
    };
    const Case cases[] = {
        {flipped, "refused: it is damaged (its check sum does not match)", "one byte changed"},
        {other.encode(), "refused: it was recorded by another build", "another build"},
        {good.substr(0, 100), "refused: it is damaged", "cut short"},
        {"not a recording at all", "refused: it is not a recorded run", "another kind of file"},
    };
    for (const Case& c : cases) {
        fs::path file = hvtest::freshDir("refused") / "run.replay";
        testfiles::put(file, c.bytes);
        auto r = runGame({"--headless", "--replay", file.string()});
        // Status 2 marks a refusal, as against 0 for a replay that matched its recording.
        EXPECT_EQ(r.status, 2) << c.why << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.said), std::string::npos) << c.why << "\n" << r.err;
        // Counts the line ends in the whole error output, so any extra message beside the refusal
        // fails the case.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.why << ": one line\n" << r.err;
    }
    // A file that cannot be opened is refused with the same status but a reason of its own.
    auto missing = runGame({"--headless", "--replay", "/nonexistent/run.replay"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("refused: it cannot be opened"), std::string::npos) << missing.err;
}
