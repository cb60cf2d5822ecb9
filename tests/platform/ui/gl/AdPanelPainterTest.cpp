// Where the ad screens put their buttons and the banner, without GL.
#include <gtest/gtest.h>

#include "platform/ui/gl/AdPanelPainter.h"

namespace hv {
namespace {

// A 300 x 50 banner keeps that size on this display, so the rectangles expected below need no
// scale factor.
const Vec2 kDisplay{1280, 720};

TEST(AdPanelPainter, OnlyShownButtonsTakePresses) {
    struct Case {
        AdPanelKind kind;
        bool canSkip, canClose;
        AdPanelPainter::Hit atCorner, atFinish;
        const char* why;
    };
    using H = AdPanelPainter::Hit;
    const Case cases[] = {
        {AdPanelKind::Interstitial, false, true, H::Close, H::None, "interstitial: close in the corner"},
        {AdPanelKind::RewardedVideo, true, false, H::Skip, H::None, "video running: skip only"},
        {AdPanelKind::RewardedVideo, false, true, H::None, H::Close, "video over: finish under the card"},
    };
    for (const Case& c : cases) {
        AdPanelState p;
        p.kind = c.kind;
        p.canSkip = c.canSkip;
        p.canClose = c.canClose;
        // One point, 97 px in from the right edge and 52 px down, has to lie on both the
        // interstitial's close button and the video's skip button.
        Vec2 corner{1280 - 97, 52};
        // Measured from the card's own bottom edge, so the point follows the card if the layout
        // moves or resizes it.
        Vec2 finish{640, AdPanelPainter::layout(p, kDisplay).card.y +
                             AdPanelPainter::layout(p, kDisplay).card.height + 56};
        EXPECT_EQ(AdPanelPainter::hitTest(p, kDisplay, corner), c.atCorner) << c.why;
        EXPECT_EQ(AdPanelPainter::hitTest(p, kDisplay, finish), c.atFinish) << c.why;
        EXPECT_EQ(AdPanelPainter::hitTest(p, kDisplay, {640, 360}), H::None)
            << c.why << ": the card is no button";
    }
}

TEST(AdPanelPainter, BannerSitsAtItsAnchorScaledWithTheDisplay) {
    struct Case {
        AdPosition position;
        UiRect expected;
    };
    // Centring gives x = (1280 - 300) / 2 = 490 and y = (720 - 50) / 2 = 335; the right and bottom
    // anchors give 1280 - 300 = 980 and 720 - 50 = 670.
    const Case cases[] = {
        {AdPosition::Top, {490, 0, 300, 50}},      {AdPosition::Bottom, {490, 670, 300, 50}},
        {AdPosition::TopLeft, {0, 0, 300, 50}},    {AdPosition::BottomRight, {980, 670, 300, 50}},
        {AdPosition::Center, {490, 335, 300, 50}},
    };
    for (const Case& c : cases) {
        BannerState b{"banner", {300, 50}, c.position};
        EXPECT_EQ(AdPanelPainter::bannerRect(b, kDisplay), c.expected) << toString(c.position);
    }
    BannerState b{"banner", {320, 50}, AdPosition::Top};
    // Twice the display doubles the banner to 640 x 100, centred at x = (2560 - 640) / 2 = 960.
    UiRect twice = AdPanelPainter::bannerRect(b, {2560, 1440});
    EXPECT_EQ(twice, (UiRect{960, 0, 640, 100})) << "density-independent pixels grow with the display";
}

}  // namespace
}  // namespace hv
