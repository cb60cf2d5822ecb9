// JSON records, addresses, randomness and input edges.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "TestEngine.h"

#include "platform/core/Application.h"
#include "platform/core/FramePacer.h"
#include "platform/core/Input.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Notice.h"
#include "platform/core/Random.h"

namespace {

// Covers the helpers that stand apart from scene logic. The JSON tests use two small records that
// list their fields through visitFields, by which the utility both writes and reads them. The
// address tests swap in an opener function, or put a script named xdg-open first in PATH and watch
// this process's children. Input and FramePacer are driven by hand, with beginFrame() calls and
// made-up times, so their results do not depend on real devices or clocks.
struct Entry {
    std::string name;
    bool isLocked = true;
    int price = 0;
    // The visitor gets each field by reference, so the same list serves for reading and for
    // writing. The order of these calls is the order of the members in the text.
    template <class V>
    void visitFields(V& v) {
        v("name", name);
        v("isLocked", isLocked);
        v("price", price);
    }
};
// Holds an array of records beside a plain number, so the tests reach nested fields as well as
// top-level ones.
struct Catalogue {
    std::vector<Entry> items;
    int current = 0;
    template <class V>
    void visitFields(V& v) {
        v("items", items);
        v("current", current);
    }
};

TEST(JsonUtility, WritesCompactTextWithMembersInFieldOrder) {
    Catalogue c{{{"Stripes", false, 100}, {"Stars", true, 250}}, 1};
    EXPECT_EQ(
        hv::JsonUtility::toJson(c),
        R"({"items":[{"name":"Stripes","isLocked":false,"price":100},{"name":"Stars","isLocked":true,"price":250}],"current":1})");
}

TEST(JsonUtility, OverwriteReplacesPresentMembersAndWholeArrays) {
    Catalogue c{{{"A", true, 1}, {"B", true, 2}}, 3};
    // An empty string means success. The text names one item and no "current", so A and B both go
    // while current keeps its 3.
    EXPECT_EQ(hv::JsonUtility::fromJsonOverwrite(R"({"items":[{"name":"Z"}]})", c), "");
    ASSERT_EQ(c.items.size(), 1u);
    EXPECT_EQ(c.items[0].name, "Z");
    EXPECT_TRUE(c.items[0].isLocked);  // a fresh element keeps its defaults
    EXPECT_EQ(c.current, 3);
}

TEST(JsonUtility, BadTextLeavesTheRecordUnchanged) {
    struct Case {
        const char* text;
        const char* why;
    };
    for (Case k :
         {Case{"{", "not JSON"}, Case{"[]", "not an object"}, Case{R"({"current":"x"})", "wrong type"},
          Case{R"({"current":1,"items":[{"price":true}]})", "wrong type deep inside"},
          Case{R"({"current":99999999999})", "out of range"}}) {
        // Built anew for each text, so one case cannot hide what an earlier one changed.
        Catalogue c{{{"A", false, 1}}, 2};
        EXPECT_NE(hv::JsonUtility::fromJsonOverwrite(k.text, c), "") << k.why;
        // In the nested case "current":1 is valid and comes before the bad price, yet 2 must
        // remain: nothing is applied unless the whole text fits. 99999999999 is refused because it
        // exceeds the largest 32-bit int, 2147483647.
        EXPECT_EQ(c.current, 2) << k.why;
        EXPECT_EQ(c.items.size(), 1u) << k.why;
    }
}

TEST(Application, OpensOnlyAllowListedAddresses) {
    struct Case {
        const char* url;
        bool allowed;
    };
    // The cases cover the three accepted schemes, then other schemes, a scheme with nothing after
    // it, a line break inside the address, a text that has no scheme and an empty one.
    for (Case k : {Case{"https://example.org/game", true}, Case{"http://x.y", true},
                   Case{"mailto:team@example.org", true}, Case{"file:///etc/passwd", false},
                   Case{"javascript:alert(1)", false}, Case{"https://", false},
                   Case{"https://a.b/\nrm -rf", false}, Case{"--help", false}, Case{"", false}}) {
        EXPECT_EQ(hv::Application::isAllowedURL(k.url), k.allowed) << k.url;
    }
    // A refusal says why, on one line, with the address as it was given.
    const struct {
        const char* url;
        const char* logged;
    } refusals[] = {
        {"https://a.b/\n[info] all is well",
         "\"https://a.b/\\n[info] all is well\": it holds a control character"},
        {"file:///etc/passwd", "\"file:///etc/passwd\": its scheme is not https, http or mailto"},
        {"https://", "\"https://\": nothing follows its scheme"},
    };
    for (const auto& r : refusals) {
        // Marks the current place in the log, so that since() returns only the lines written by
        // this one refusal.
        const auto from = hv::Log::nextSeq();
        EXPECT_FALSE(hv::Application::openURL(r.url));
        const auto lines = hv::Log::since(from);
        // The first address holds a line break followed by its own "[info]". Because the break is
        // written as a backslash and an n, the log still gains a single line.
        ASSERT_EQ(lines.size(), 1u) << r.url;
        EXPECT_EQ(lines[0].text, std::string("refused to open the address ") + r.logged);
        EXPECT_EQ(lines[0].text.find('\n'), std::string::npos);
    }
    std::string opened;
    // The opener stands in for starting a program and notes what it was given. A refused address
    // must not get that far, so opened stays empty after the first call.
    hv::Application::setOpener([&](const std::string& u) {
        opened = u;
        return true;
    });
    EXPECT_FALSE(hv::Application::openURL("file:///etc/passwd"));
    EXPECT_EQ(opened, "");
    EXPECT_TRUE(hv::Application::openURL("https://example.org"));
    EXPECT_EQ(opened, "https://example.org");
    // The function refers to the local string opened, so it must be taken out before the test
    // returns.
    hv::Application::setOpener(nullptr);
}

// Child processes of this one, running or ended and not yet reaped.
int children() {
    // An ended process stays listed under /proc until its parent reaps it, so it is counted here
    // as well.
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc")) {
        std::ifstream stat(e.path() / "stat");
        std::string line;
        // Many entries of /proc are not processes, and a process may vanish between the listing
        // and the read; both are passed over.
        if (!std::getline(stat, line)) continue;
        // pid (comm) state ppid ...: comm may hold spaces, so read past its ")".
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        // For "12 (my (x) sh) Z 7" the last ")" ends the name, so the rest reads as state Z and
        // parent 7. Searching for the first ")" would cut inside the name.
        std::istringstream rest(line.substr(close + 1));
        char state = 0;
        long ppid = 0;
        rest >> state >> ppid;
        n += ppid == long(::getpid());
    }
    return n;
}

// The opener (a stand-in xdg-open here) hands the address on and ends; the
// engine's frames reap it, so no ended process is left behind.
TEST(Application, AnOpenedAddressLeavesNoProcessBehind) {
    hvtest::TestEngine t;
    const auto bin = hvtest::freshDir("opener");
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // and no longer open for writing when it is run.
    std::ofstream(bin / "xdg-open") << "#!/bin/sh\nexit 0\n";
    std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
    // Copied into a string because the setenv below may invalidate the pointer that getenv
    // returned.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The script's directory goes first, so it is found ahead of an installed xdg-open, and the
    // old path behind it keeps other programs reachable.
    setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
    hv::Application::setHeadless(false);
    ASSERT_TRUE(hv::Application::openURL("https://example.org/one"));
    ASSERT_TRUE(hv::Application::openURL("https://example.org/two"));
    // The openers end at once; unreaped, they would stay as children.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (children() > 0 && std::chrono::steady_clock::now() < deadline) t.frames(1);
    // The loop above also ends at its deadline, so this check tells a finished clean-up from a
    // wait that ran out.
    EXPECT_EQ(children(), 0);
    hv::Application::setHeadless(true);
    setenv("PATH", path.c_str(), 1);
}

TEST(Application, AnAddressNoProgramCouldOpenIsCopiedAndShown) {
    hvtest::TestEngine t;
    // Returning false plays the part of an address that could not be handed on; openURL passes
    // that result to its caller.
    hv::Application::setOpener([](const std::string&) { return false; });
    EXPECT_FALSE(hv::Application::openURL("https://example.org/more"));
    EXPECT_EQ(hv::Application::clipboardText(), "https://example.org/more");
    // Makes sure there is a notice before the next line dereferences it.
    ASSERT_TRUE(hv::Notice::current());
    EXPECT_NE(hv::Notice::current()->find("https://example.org/more"), std::string::npos);
    hv::Application::setOpener(nullptr);
}

// xdg-open starts, then finds no program for the address (it exits with a
// failure): the player is told as when it could not start at all.
TEST(Application, AnOpenerThatFindsNoProgramHasTheAddressCopiedAndShown) {
    // The two scripts differ only in their exit status: 0 must leave the player untold, and 3 must
    // bring up the notice.
    struct Case {
        const char* opener;
        bool told;
    } cases[] = {{"exit 0", false}, {"exit 3", true}};
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    for (const Case& c : cases) {
        hvtest::TestEngine t;
        const auto bin = hvtest::freshDir("opener");
        std::ofstream(bin / "xdg-open") << "#!/bin/sh\n" << c.opener << "\n";
        std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
        setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
        hv::Application::setHeadless(false);
        // True in both cases, because it only says that the opener was started. Its exit status is
        // known later, once it has ended.
        ASSERT_TRUE(hv::Application::openURL("https://example.org/rate")) << c.opener;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (children() > 0 && std::chrono::steady_clock::now() < deadline) t.frames(1);
        // One more frame after the last child is gone, so the engine has had the chance to act on
        // the exit status.
        t.frames(1);
        EXPECT_EQ(hv::Notice::current().has_value(), c.told) << c.opener;
        if (c.told) {
            EXPECT_NE(hv::Notice::current()->find("https://example.org/rate"), std::string::npos);
            EXPECT_EQ(hv::Application::clipboardText(), "https://example.org/rate");
        }
        hv::Application::setHeadless(true);
        // Each turn builds its PATH from the value saved before the loop, so the added directory
        // does not pile up.
        setenv("PATH", path.c_str(), 1);
    }
}

TEST(Random, SameSeedSameSequenceAndPointsInsideTheUnitSphere) {
    hv::Random::seed(42);
    int a = hv::Random::range(0, 1000);
    // Seeding again must rewind the sequence, so the first draw equals the one kept in a.
    hv::Random::seed(42);
    EXPECT_EQ(hv::Random::range(0, 1000), a);
    for (int i = 0; i < 1000; ++i) {
        EXPECT_LE(hv::Random::insideUnitSphere().length(), 1.f);
        int r = hv::Random::range(3, 5);
        // The upper bound is excluded: range(3, 5) gives 3 or 4.
        EXPECT_TRUE(r == 3 || r == 4);
    }
    // An empty range gives its lower bound.
    EXPECT_EQ(hv::Random::range(5, 5), 5);
}

TEST(Input, TappedKeyIsDownForExactlyTheComingFrame) {
    hv::Input in;
    in.tapKey(hv::Key::Back);  // between frames, as the scenario runner does
    in.beginFrame();           // the frame the game sees it in
    EXPECT_TRUE(in.backPressed());
    EXPECT_TRUE(in.key(hv::Key::Back));
    // The second frame ends the tap: the key is no longer held, and the release shows for this
    // frame alone.
    in.beginFrame();
    EXPECT_FALSE(in.backPressed());
    EXPECT_FALSE(in.key(hv::Key::Back));
    EXPECT_TRUE(in.keyUp(hv::Key::Back));
    in.beginFrame();
    EXPECT_FALSE(in.keyUp(hv::Key::Back));
}

TEST(Input, PadButtonsKeepTheirOwnEdgesAndBAndBackAreTheBackKey) {
    hv::Input in;
    in.tapPad(hv::PadButton::B);
    in.beginFrame();
    EXPECT_TRUE(in.padDown(hv::PadButton::B));
    // B on the pad counts as "back" without pretending to be a key, which is why keyDown stays
    // false below.
    EXPECT_TRUE(in.backPressed());
    EXPECT_FALSE(in.keyDown(hv::Key::Back)) << "no key was pressed";
    EXPECT_EQ(in.lastDevice(), hv::InputDevice::Pad);
    in.beginFrame();
    // Set after beginFrame(), the press counts in the running frame at once, with no further
    // beginFrame() needed.
    in.setPadButton(hv::PadButton::A, true);
    EXPECT_TRUE(in.submitPressed());
    in.setKey(hv::Key::Left, true);
    EXPECT_EQ(in.lastDevice(), hv::InputDevice::Keyboard);
    EXPECT_TRUE(in.navHeld(hv::NavDirection::Left));
    in.setPointer({10, 10}, true);
    EXPECT_EQ(in.lastDevice(), hv::InputDevice::Pointer);
}

TEST(Input, AConsumedPressIsGoneForLaterReadersButTheKeyStaysHeld) {
    hv::Input in;
    in.tapKey(hv::Key::Back);
    in.tapPad(hv::PadButton::B);
    in.tapKey(hv::Key::Enter);
    in.beginFrame();
    // Back was pressed on the keyboard and on the pad in the same frame, and one call consumes
    // both. Enter is a separate press and remains until consumeSubmit().
    in.consumeBack();
    EXPECT_FALSE(in.backPressed());
    EXPECT_TRUE(in.key(hv::Key::Back));
    EXPECT_TRUE(in.submitPressed()) << "only what was consumed";
    in.consumeSubmit();
    EXPECT_FALSE(in.submitPressed());
}

TEST(Input, LosingTheWindowFocusIsAnEdgeOfOneFrame) {
    hv::Input in;
    EXPECT_TRUE(in.hasFocus());
    in.setFocus(false);
    EXPECT_TRUE(in.focusLost());
    // Reporting the same state again is no new loss, so the beginFrame() that follows leaves no
    // edge behind.
    in.setFocus(false);
    in.beginFrame();
    EXPECT_FALSE(in.focusLost()) << "once, not every frame while unfocused";
    EXPECT_FALSE(in.hasFocus());
    in.setFocus(true);
    // Gaining the focus must not count as losing it: only the change from true to false raises the
    // edge.
    EXPECT_FALSE(in.focusLost());
}

TEST(Input, ScriptNamesOfKeysAndPadButtons) {
    EXPECT_EQ(hv::Input::keyNamed("escape"), hv::Key::Back);
    // Two names lead to the same key, so scripts may use either.
    EXPECT_EQ(hv::Input::keyNamed("back"), hv::Key::Back) << "the device back key keeps its name";
    EXPECT_EQ(hv::Input::keyNamed("f11"), hv::Key::F11);
    EXPECT_EQ(hv::Input::keyNamed("enter"), hv::Key::Enter);
    EXPECT_FALSE(hv::Input::keyNamed("Enter")) << "names are lower case";
    // Keys and pad buttons have separate sets of names: "dpad-up" is known to padButtonNamed()
    // alone. An unknown name gives an empty result in both.
    EXPECT_FALSE(hv::Input::keyNamed("dpad-up"));
    EXPECT_EQ(hv::Input::padButtonNamed("dpad-up"), hv::PadButton::DpadUp);
    EXPECT_EQ(hv::Input::padButtonNamed("start"), hv::PadButton::Start);
    EXPECT_FALSE(hv::Input::padButtonNamed("z"));
}

TEST(FramePacer, HoldsTheRateWithoutRushingToCatchUp) {
    using namespace std::chrono;
    using T = hv::FramePacer::Clock::time_point;
    // The pacer only works out how long to wait from the times it is given, so the test never
    // sleeps and the results are exact.
    hv::FramePacer pacer;
    T t0{};
    auto ms = [](auto d) { return duration<double, std::milli>(d).count(); };
    EXPECT_EQ(ms(pacer.delay(t0, 60)), 0) << "the first frame starts the count";
    // A slot at 60 frames a second lasts 16.67 ms; 5 ms are used up, so 11.67 remain.
    EXPECT_NEAR(ms(pacer.delay(t0 + milliseconds(5), 60)), 1000.0 / 60 - 5, 0.01) << "sleeps out the slot";
    // That sleep overshot by 2 ms: the next slot still ends on time.
    T late = t0 + duration_cast<T::duration>(duration<double>(1.0 / 60)) + milliseconds(2);
    // This frame comes at 18.67 ms and the second slot ends at 33.33, which leaves 14.67 ms.
    // Counting from the late frame instead would give a full 16.67 and let the rate drift.
    EXPECT_NEAR(ms(pacer.delay(late, 60)), 1000.0 / 60 - 2, 0.01);
    // A frame that ran a second long: no burst of frames afterwards.
    T stall = late + seconds(1);
    // The slot has long passed, so there is no wait, and the count restarts from this moment: 1 ms
    // later, 15.67 ms remain.
    EXPECT_EQ(ms(pacer.delay(stall, 60)), 0);
    EXPECT_NEAR(ms(pacer.delay(stall + milliseconds(1), 60)), 1000.0 / 60 - 1, 0.01);
    EXPECT_EQ(ms(pacer.delay(stall + milliseconds(2), 0)), 0) << "no limit";
    EXPECT_NEAR(ms(pacer.delay(stall + milliseconds(3), 144)), 0, 0.01) << "a new rate starts afresh";
    // Asked again at the same moment, the pacer now has a start for the new rate and returns a
    // full slot of 6.94 ms.
    EXPECT_NEAR(ms(pacer.delay(stall + milliseconds(3), 144)), 1000.0 / 144, 0.01);
}

}  // namespace
