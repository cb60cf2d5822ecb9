#pragma once
// The offline ad networks' screens, painted over everything in display
// pixels, as AdLayout places them: the full-screen house ad (an interstitial
// with its close button; a rewarded video with its countdown, a skip button
// while it runs and a finish button once it has run) and the banner. The
// one button an ad screen shows at a time holds the keyboard focus (the ad
// server presses it on Enter, Space, pad A or the back key) and is drawn
// with the focus ring.
#include "platform/ads/AdTypes.h"
#include "platform/core/Math.h"
#include "platform/ui/AdLayout.h"
#include "platform/ui/UiRect.h"

struct ImDrawList;

namespace hv {

class UiFonts;

class AdPanelPainter {
public:
    using Layout = AdLayout::Panel;
    enum class Hit { None, Skip, Close };

    // AdLayout's rectangles in display pixels.
    static Layout layout(const AdPanelState& panel, Vec2 display);
    // Which shown button of the panel holds the point (display pixels).
    static Hit hitTest(const AdPanelState& panel, Vec2 display, Vec2 point);
    static UiRect bannerRect(const BannerState& banner, Vec2 display);

    static void paintPanel(ImDrawList& list, const UiFonts& fonts, const AdPanelState& panel, Vec2 display);
    static void paintBanner(ImDrawList& list, const UiFonts& fonts, const BannerState& banner, Vec2 display);
};

}  // namespace hv
