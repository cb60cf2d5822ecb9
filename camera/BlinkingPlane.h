#pragma once
// Blinks its own renderer: the colour stays, the alpha runs linearly from 0
// to 1 in `duration` seconds of the game clock and back (a full blink every
// 0.4 s by default).
#include "platform/core/Component.h"

namespace hv {
class MeshRenderer;
}

class BlinkingPlane : public hv::ComponentOf<BlinkingPlane> {
public:
    static constexpr const char* kTypeName = "BlinkingPlane";

    float duration = 0.2f;  // half-period, seconds

    void start() override;
    void update() override;
    void reflect(hv::Reflector& r) override { r.field("duration", duration); }

    // Runs 0..length..0 as t grows, period 2 x length.
    static float pingPong(float t, float length);

private:
    hv::MeshRenderer* m_renderer = nullptr;
};
