#pragma once
// On the settings' fullscreen toggle: shows the window's setting as it is
// now, also after F11 or Alt+Enter changed it behind the toggle's back.
#include "platform/core/Component.h"

class FullscreenToggle : public hv::ComponentOf<FullscreenToggle> {
public:
    static constexpr const char* kTypeName = "FullscreenToggle";

    void update() override;
};
