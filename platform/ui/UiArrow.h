#pragma once
// An arrow on an interface element, pointing `angle` degrees clockwise from
// straight up (0 up, 90 right): a pointer toward something off the screen,
// such as the goal. Drawn in its colour, outlined in `outline`, inside the
// element's rectangle (the larger square that fits).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class UiArrow : public ComponentOf<UiArrow> {
public:
    static constexpr const char* kTypeName = "UiArrow";
    float angle = 0;  // degrees, clockwise on screen
    Color color{0.25f, 0.9f, 0.35f, 1};
    Color outline{0.04f, 0.08f, 0.04f, 0.9f};

    void reflect(Reflector& r) override { r.field("angle", angle); }
};

}  // namespace hv
