// The scenario language: parsing, the failure lines and summary, and the
// cursors of log expectations.
#include <gtest/gtest.h>

#include <sstream>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UiPanel.h"
#include "platform/ui/UiTestScene.h"
#include "scripting/ScenarioRunner.h"

namespace {

// Runs short scenario texts against a test engine and checks the number of failures returned and
// the lines printed. Text goes through parseScenario into ScenarioRunner::run, which carries on
// after a failed command and ends with a tally. ScriptRun does this once in its constructor on a
// scene with one object, while FocusRun offers a small panel and can run several texts. Both keep
// the output stream, so that a test can search it after the runner is gone.
TEST(ScenarioScript, SplitsWordsWithQuotesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    // Quotes join words and may hold escaped quotes, and a # outside them ends the line. An empty
    // pair of quotes still counts as a word, so the last case has four, while a line with only a
    // comment succeeds with none.
    for (const Case& k :
         {Case{"press gameOverPanel/Replay", {"press", "gameOverPanel/Replay"}},
          Case{R"(expect text Coins "250 coins" # comment)", {"expect", "text", "Coins", "250 coins"}},
          Case{R"(expect log "say \"hi\"")", {"expect", "log", "say \"hi\""}},
          Case{"   # only a comment", {}}, Case{R"(expect text X "")", {"expect", "text", "X", ""}}}) {
        std::vector<std::string> words;
        std::string error;
        ASSERT_TRUE(splitScenarioWords(k.line, words, error)) << k.line;
        EXPECT_EQ(words, k.words) << k.line;
    }
    std::vector<std::string> words;
    std::string error;
    // A quote left open is the failing case: the splitter returns false instead of taking the rest
    // of the line as a word.
    EXPECT_FALSE(splitScenarioWords(R"(expect text X "open)", words, error));
}

struct ScriptRun {
    hvtest::TestEngine t{[](hv::Scene& s) { s.createObject("thing").transform().setPosition({1, 2, 3}); }};
    std::ostringstream out;
    int failures = 0;
    explicit ScriptRun(const std::string& text) {
        // The runner lives only inside the constructor. The engine and the stream are members,
        // initialised before this body runs, so they are there for it and stay readable
        // afterwards.
        ScenarioRunner runner(t.engine(), out);
        failures = runner.run(parseScenario("t.scenario", text));
    }
};

TEST(ScenarioRunner, ReportsEachFailureWithFileAndLineAndGoesOn) {
    ScriptRun r(
        "expect pref Coins absent\nprefs set Coins 5\nexpect pref Coins 6\nbogus\nexpect pref Coins 5\n");
    EXPECT_EQ(r.failures, 2);
    std::string text = r.out.str();
    EXPECT_NE(text.find("FAIL t.scenario:3: expect pref Coins 6: expected 6, got 5\n"), std::string::npos)
        << text;
    EXPECT_NE(text.find("FAIL t.scenario:4: bogus:"), std::string::npos) << text;
    EXPECT_TRUE(text.ends_with("2 passed, 2 failed\n")) << text;
}

TEST(ScenarioRunner, LogExpectationsMoveForwardSoThatOrderIsChecked) {
    hv::Log::setEcho(false);
    {
        hvtest::TestEngine t;
        std::ostringstream out;
        ScenarioRunner runner(t.engine(), out);
        hv::Log::info("first line");
        hv::Log::info("second line");
        // Each match moves the cursor past the line it found. After "second" nothing is left to
        // read, so "nolog first" passes although "first line" was logged earlier.
        auto ok = parseScenario("t", "expect log first\nexpect log second\nexpect nolog first\n");
        EXPECT_EQ(runner.run(ok), 0) << out.str();
    }
    {
        hvtest::TestEngine t;
        std::ostringstream out;
        ScenarioRunner runner(t.engine(), out);
        hv::Log::info("alpha");
        hv::Log::info("beta");
        // Finding "beta" leaves the cursor behind "alpha", so the second expectation fails and the
        // count is 1, even though both lines are in the log.
        auto wrongOrder = parseScenario("t", "expect log beta\nexpect log alpha\n");
        EXPECT_EQ(runner.run(wrongOrder), 1) << out.str();
    }
}

// A panel with two buttons, "first" (the main action) and "second" to its
// right, and a back key that the game counts when it reaches it.
struct FocusRun {
    // The two buttons differ in their first coordinate only, 100 against 500, so a move to the
    // right from "first" has one target. The listeners write to the log because that is where a
    // script can see a press, through "expect log".
    hvtest::TestEngine t{[](hv::Scene& s) {
        s.createObject("events").addComponent<hv::EventSystem>();
        auto& ui = hvtest::canvas(s, "ui");
        auto& panel = hvtest::element(s, "panel", ui, {0, 0, 1280, 720});
        auto& first = hvtest::element(s, "first", panel, {100, 100, 200, 80});
        first.addComponent<hv::Button>().addListener([] { hv::Log::info("first pressed"); });
        hvtest::element(s, "second", panel, {500, 100, 200, 80}).addComponent<hv::Button>().addListener([] {
            hv::Log::info("second pressed");
        });
        panel.addComponent<hv::UiPanel>(&first);
    }};
    std::ostringstream out;
    // Each call makes a new runner but appends to the same stream, so a second run's output would
    // follow the first's.
    int run(const std::string& text) {
        ScenarioRunner runner(t.engine(), out);
        return runner.run(parseScenario("t.scenario", text));
    }
};

TEST(ScenarioRunner, KeysAndPadButtonsMoveAndPressTheFocus) {
    {
        FocusRun r;
        // The frame comes before the first focus check so that the panel is running by then. A
        // focus can be named by the tail of its path: "first" and "panel/second" both match
        // objects under ui/panel. The log checks follow the order of the presses, second and then
        // first.
        EXPECT_EQ(r.run("frames 1\n"
                        "expect focus first\n"
                        "key right\n"
                        "expect focus panel/second\n"
                        "key enter\n"
                        "expect log \"second pressed\"\n"
                        "pad dpad-left\n"
                        "pad a\n"
                        "expect log \"first pressed\"\n"
                        "key back\n"
                        "key escape\n"),
                  0)
            << r.out.str();
    }
    FocusRun wrong;
    // Three of the four commands fail: the focus is on "first", and "tab" and "z" are not accepted
    // as a key and a pad button.
    EXPECT_EQ(wrong.run("frames 1\nexpect focus second\nkey tab\npad z\n"), 3) << wrong.out.str();
    EXPECT_NE(wrong.out.str().find("expected the focus on ui/panel/second, got ui/panel/first"),
              std::string::npos)
        << wrong.out.str();
}

TEST(ScenarioRunner, MarkAndMovedCompareDistances) {
    // The thing moves from (1, 2, 3) to (4, 2, 7), that is by 3 and 4 on two axes, a distance of
    // 5. So ">= 5" holds, and "< 5" is the one failure, reporting "got 5".
    ScriptRun r("mark thing\nteleport thing 4 2 7\nexpect moved thing >= 5\nexpect moved thing < 5\n");
    EXPECT_EQ(r.failures, 1) << r.out.str();
    EXPECT_NE(r.out.str().find("got 5"), std::string::npos) << r.out.str();
}

TEST(ScenarioRunner, MalformedCommandsFailWithTheirExpectedForm) {
    // Twelve commands, twelve failures. The infinite, NaN and huge durations and the huge frame
    // count have to be refused before they start, or the test would run for a very long time or
    // not end.
    ScriptRun r(
        "frames x\nwait -1\nexpect active\nprefs set K notanumber\ncall NoDot\n"
        "wait inf\nwait nan\nwait 1e7\nframes 999999999\ndrive 1 0\ndrive 1 0 1 wheel\ndrive 2 0 1 stick\n");
    EXPECT_EQ(r.failures, 12) << r.out.str();
}

// The forms are a contract with scripts outside the repository: each
// expectation of the wrong shape names the form it wants.
TEST(ScenarioRunner, EachExpectationOfTheWrongFormNamesItsForm) {
    struct Case {
        const char* line;
        const char* message;
    };
    // A wrong number of words and a wrong value can give different messages: "expect fill thing"
    // names the form, "expect fill thing x" asks for numbers. "expect count Player x" names the
    // form in both cases.
    const Case cases[] = {
        {"expect", "expected expect WHAT ..., got nothing"},
        {"expect active thing", "expected expect active PATH yes|no, got another form"},
        {"expect active thing maybe", "expected expect active PATH yes|no, got another form"},
        {"expect interactable thing", "expected expect interactable PATH yes|no, got another form"},
        {"expect text thing", "expected expect text PATH \"TEXT\", got another form"},
        {"expect fill thing", "expected expect fill PATH VALUE [TOL], got another form"},
        {"expect fill thing x", "expected numbers, got another form"},
        {"expect field NoDot 1", "expected expect field TYPE.FIELD [OP] VALUE [TOL], got another form"},
        {"expect field A.b = 1 2 3", "expected expect field TYPE.FIELD [OP] VALUE [TOL], got another form"},
        {"expect pref K", "expected expect pref KEY VALUE|absent, got another form"},
        {"expect moved thing ~ 5", "expected expect moved PATH OP DIST, got another form"},
        {"expect scene", "expected expect scene NAME, got another form"},
        {"expect timescale fast", "expected expect timescale VALUE, got another form"},
        {"expect log", "expected expect log|nolog \"TEXT\", got another form"},
        {"expect nolog a b", "expected expect log|nolog \"TEXT\", got another form"},
        {"expect event", "expected expect event|noevent NAME, got another form"},
        {"expect noevent a b", "expected expect event|noevent NAME, got another form"},
        {"expect count Player", "expected expect count TAG N, got another form"},
        {"expect count Player x", "expected expect count TAG N, got another form"},
        {"expect sky", "expected expect sky NAME, got another form"},
        {"expect weather sunny", "expected a known expectation, got \"weather\""},
    };
    std::string script;
    // One line per case, so a case's place in the table, counted from 1, is the line number
    // expected in its message.
    for (const Case& c : cases) script += std::string(c.line) + "\n";
    ScriptRun r(script);
    EXPECT_EQ(r.failures, int(std::size(cases))) << r.out.str();
    int line = 0;
    for (const Case& c : cases) {
        std::string want =
            "FAIL t.scenario:" + std::to_string(++line) + ": " + c.line + ": " + c.message + "\n";
        // The wanted text ends in a newline, so a message that merely begins the same way does not
        // match.
        EXPECT_NE(r.out.str().find(want), std::string::npos) << want << r.out.str();
    }
}

}  // namespace
