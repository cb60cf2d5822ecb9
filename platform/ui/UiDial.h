#pragma once
// A round dial on an interface element: a rim with three spokes and a hub,
// turned `angle` degrees clockwise from upright; the on-screen steering
// wheel, and the tilt gauge. Drawn in its colour inside the element's
// rectangle (the larger circle that fits).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class UiDial : public ComponentOf<UiDial> {
public:
    static constexpr const char* kTypeName = "UiDial";
    float angle = 0;  // degrees, clockwise on screen
    Color color{0.92f, 0.92f, 0.95f, 0.9f};

    void reflect(Reflector& r) override { r.field("angle", angle); }
};

}  // namespace hv
