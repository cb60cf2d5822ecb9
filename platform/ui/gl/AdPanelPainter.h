#pragma once
// The offline ad networks' screens, painted over everything: the full-screen
// house ad (an interstitial with its close button; a rewarded video with its
// countdown, a skip button while it runs and a finish button once it has
// run) and the banner rectangle at its anchor. The layout is shared with the
// windowed input, so a click lands on the button that is drawn. Display
// pixels throughout; banner sizes are density-independent pixels, taken as
// reference-canvas pixels scaled with the display.
#include "platform/ads/AdTypes.h"
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

struct ImDrawList;

namespace hv {

class UiFonts;

class AdPanelPainter {
public:
    struct Layout {
        UiRect screen, card;
        UiRect skip;   // empty when not shown
        UiRect close;  // close (interstitial) or finish (video); empty when not shown
    };
    enum class Hit { None, Skip, Close };

    static Layout layout(const AdPanelState& panel, Vec2 display);
    // Which shown button of the panel holds the point.
    static Hit hitTest(const AdPanelState& panel, Vec2 display, Vec2 point);
    static UiRect bannerRect(const BannerState& banner, Vec2 display);

    static void paintPanel(ImDrawList& list, const UiFonts& fonts, const AdPanelState& panel, Vec2 display);
    static void paintBanner(ImDrawList& list, const UiFonts& fonts, const BannerState& banner, Vec2 display);
};

}  // namespace hv
