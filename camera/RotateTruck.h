#pragma once
// A turntable: turns its object 0.5 degrees a frame about its own up axis
// (30 degrees per second at 60 frames per second).
#include "platform/core/Component.h"

class RotateTruck : public hv::ComponentOf<RotateTruck> {
public:
    static constexpr const char* kTypeName = "RotateTruck";
    static constexpr float kStepDegrees = 0.5f;

    void update() override;
};
