#pragma once
// Where the notice of the moment (Notice) goes, in canvas pixels, centred
// across: the first of a few heights, from the top of the screen down, that
// covers none of the controls the player can reach now (those over the
// topmost modal panel) and keeps clear of the banner. When every place is
// taken, the top one.
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiRect.h"

namespace hv {

class NoticeLayout {
public:
    static constexpr float kMargin = 12;  // kept between the notice and a control
    static constexpr float kEdge = 40;    // kept from the screen's top and bottom

    static UiRect place(const std::vector<UiElement>& drawOrder, std::optional<UiRect> banner, Vec2 size,
                        Vec2 canvas);
    // The rectangles of the controls a click can reach now.
    static std::vector<UiRect> reachableControls(const std::vector<UiElement>& drawOrder);
};

}  // namespace hv
