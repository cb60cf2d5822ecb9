#pragma once
// The look of a shop tab button: its Image takes the pressed colour while
// the button's Animator is in the "Pressed" state and the normal colour
// otherwise (the states the tab triggers "Pressed" and "Normal" lead to).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class TabButtonLook : public hv::ComponentOf<TabButtonLook> {
public:
    static constexpr const char* kTypeName = "TabButtonLook";

    hv::Color normal{0.2f, 0.42f, 0.75f, 1};
    hv::Color pressed{0.96f, 0.62f, 0.1f, 1};

    TabButtonLook() = default;
    TabButtonLook(hv::Color normalColor, hv::Color pressedColor)
        : normal(normalColor), pressed(pressedColor) {}

    void lateUpdate() override;
};
