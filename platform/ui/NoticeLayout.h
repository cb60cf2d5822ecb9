#pragma once
// Where the notice of the moment (Notice) goes, in canvas pixels: the first
// of a few places, from the bottom of the screen up, that covers none of the
// controls the player can reach now (those over the topmost modal panel)
// and keeps clear of the banner. When every place is taken, the bottom one.
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiElement.h"
#include "platform/ui/UiRect.h"

namespace hv {

class NoticeLayout {
public:
    static constexpr float kMargin = 12;  // kept between the notice and a control

    static UiRect place(const std::vector<UiElement>& drawOrder, std::optional<UiRect> banner, Vec2 size,
                        Vec2 canvas);
    // The rectangles of the controls a click can reach now.
    static std::vector<UiRect> reachableControls(const std::vector<UiElement>& drawOrder);
};

}  // namespace hv
