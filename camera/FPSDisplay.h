#pragma once
// Frame-time readout drawn in the immediate-mode GUI pass: a smoothed frame
// time (unscaled, so pausing does not freeze it) shown as
// "16.7 ms (60 fps)" in dark blue along the top-left of the display.
#include <string>

#include "platform/core/Component.h"

namespace hv {
class ImmediateLabel;
}

class FPSDisplay : public hv::ComponentOf<FPSDisplay> {
public:
    static constexpr const char* kTypeName = "FPSDisplay";

    float deltaTime = 0;  // smoothed frame time, seconds

    void awake() override;
    void update() override;
    void reflect(hv::Reflector& r) override;

    // "{0:0.0} ms ({1:0.} fps)" for a smoothed frame time in seconds.
    static std::string readout(float deltaTime);

private:
    void layOut();

    hv::ImmediateLabel* m_label = nullptr;
    // The frame time the label's text was made from: formatting costs more
    // than the rest of the display, and at a steady rate the text stays.
    float m_shownDelta = 0;
    bool m_shown = false;
};
