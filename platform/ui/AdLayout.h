#pragma once
// Where the offline ad networks' screens put things, in canvas pixels (see
// UiLayout): the full-screen house ad (its card, the skip button in the top
// right corner while a video runs, and the close button there on an
// interstitial or the finish button under the card once a video has run)
// and the banner at its anchor. Banner sizes are density-independent
// pixels, taken as canvas pixels. Shared by the painter, the windowed input
// and the layout checks, so that what is drawn is what is pressed.
#include <optional>

#include "platform/ads/AdTypes.h"
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace hv {

class AdLayout {
public:
    struct Panel {
        UiRect screen, card;
        UiRect skip;   // empty when not shown
        UiRect close;  // close (interstitial) or finish (video); empty when not shown
    };

    static Panel panel(const AdPanelState& panel, Vec2 canvas);
    static UiRect banner(const BannerState& banner, Vec2 canvas);
    // The banner the current engine's ad server has on screen, if any.
    static std::optional<UiRect> bannerOnScreen(Vec2 canvas);
};

}  // namespace hv
