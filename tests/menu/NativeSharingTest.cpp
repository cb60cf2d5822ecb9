// Sharing: the send intent as data, and on a desktop the clipboard.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "menu/nativesharing.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/share/ShareIntent.h"

namespace {

// Serves as both the constructor's argument and the expected text, so the tests check that the
// address is passed on unchanged.
constexpr const char* kStore = "https://play.google.com/store/apps/details?id=com.haulvarn.cargotruck";

// Builds the intent without an engine or scene, so its fields can be checked as plain data on any
// platform.
TEST(nativesharing, BuildsAPlainTextSendIntentWithTheGamesNameAndStorePage) {
    nativesharing share(kStore);
    hv::ShareIntent intent = share.buildIntent();
    EXPECT_EQ(intent.intentClass(), "android.content.Intent");
    EXPECT_EQ(intent.action(), hv::ShareIntent::kActionSend);
    EXPECT_EQ(intent.type(), "text/plain");
    // Asserted first because the next line dereferences the result, which must not happen when the
    // extra is absent.
    ASSERT_TRUE(intent.extra(hv::ShareIntent::kExtraSubject));
    EXPECT_EQ(*intent.extra(hv::ShareIntent::kExtraSubject), "Haulvarn");
    ASSERT_TRUE(intent.extra(hv::ShareIntent::kExtraText));
    EXPECT_EQ(*intent.extra(hv::ShareIntent::kExtraText), kStore);
}

TEST(nativesharing, OnTheDesktopTheTextGoesToTheClipboardAndALineSaysSo) {
    nativesharing* share = nullptr;
    // The scene owns the component, so the pointer is good only while the engine below lives.
    hvtest::TestEngine t(
        [&](hv::Scene& s) { share = &s.createObject("shareText").addComponent<nativesharing>(kStore); });
    share->shareText();
    EXPECT_EQ(hv::Application::clipboardText(), kStore);
    // Taken after the share, so the line it should have logged is included.
    std::string log = t.logText();
    EXPECT_NE(log.find("clipboard"), std::string::npos) << log;
    EXPECT_NE(log.find(kStore), std::string::npos) << log;
}

}  // namespace
