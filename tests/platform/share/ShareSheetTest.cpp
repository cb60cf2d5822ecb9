// The desktop share sheet: a send intent's text to the clipboard with one
// line; other intents refused without touching the clipboard.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/Application.h"
#include "platform/share/ShareIntent.h"
#include "platform/share/ShareSheet.h"

namespace hv {
namespace {

// A null text leaves the extra out altogether, which gives the refusal test its send without text.
ShareIntent send(const char* text) {
    ShareIntent i;
    i.setAction(ShareIntent::kActionSend);
    i.setType("text/plain");
    if (text) i.putExtra(ShareIntent::kExtraText, text);
    return i;
}

TEST(ShareSheet, ASendIntentPutsItsTextOnTheClipboard) {
    hvtest::TestEngine t;
    std::string sunk;
    Application::setClipboardSink([&](const std::string& s) { sunk = s; });
    EXPECT_TRUE(ShareSheet::start(send("https://example.org/haulvarn")));
    EXPECT_EQ(Application::clipboardText(), "https://example.org/haulvarn");
    // The text has to arrive in both places: the clipboard the game reads back and the sink set
    // above.
    EXPECT_EQ(sunk, "https://example.org/haulvarn");
    EXPECT_NE(t.logText().find("copied"), std::string::npos);
}

TEST(ShareSheet, RefusesWhatItCannotShareAndLeavesTheClipboard) {
    struct Case {
        const char* why;
        ShareIntent intent;
    };
    // Starts as a complete send, text included, so the changed action is the only possible ground
    // for refusal.
    ShareIntent view = send("x");
    view.setAction("ACTION_VIEW");
    const Case cases[] = {{"another action", view}, {"a send without text", send(nullptr)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        hvtest::TestEngine t;
        // Filled beforehand, so that a refusal which cleared or overwrote the clipboard would show
        // up.
        Application::setClipboardText("kept");
        EXPECT_FALSE(ShareSheet::start(c.intent));
        EXPECT_EQ(Application::clipboardText(), "kept");
        EXPECT_NE(t.logText().find("share sheet"), std::string::npos);
    }
}

TEST(ShareIntent, ASecondPutOfAnExtraReplacesTheFirst) {
    ShareIntent i;
    i.putExtra(ShareIntent::kExtraSubject, "a");
    i.putExtra(ShareIntent::kExtraSubject, "b");
    // The count matters: a lookup alone could find "b" while "a" was still stored beside it.
    ASSERT_EQ(i.extras().size(), 1u);
    EXPECT_EQ(*i.extra(ShareIntent::kExtraSubject), "b");
    // A key never put gives a null pointer, so callers check before dereferencing.
    EXPECT_EQ(i.extra(ShareIntent::kExtraText), nullptr);
}

}  // namespace
}  // namespace hv
