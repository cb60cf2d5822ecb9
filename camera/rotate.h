#pragma once
// The end-of-level orbit camera. Disabled in the scene; the outcome
// components enable it together with switching the vehicle camera off. On its
// first frame after that it places its camera `distance` behind the truck
// along its own view direction, then turns around the vertical line through
// the truck at `speed` degrees per second of game time (a full circle in 36 s
// with the defaults), after the truck has moved each frame.
#include "platform/core/Component.h"

namespace hv {
class GameObject;
}

class rotate : public hv::ComponentOf<rotate> {
public:
    static constexpr const char* kTypeName = "rotate";

    hv::GameObject* target = nullptr;  // the object tagged "Player", taken on the first frame
    float distance = 10;
    float speed = 10;  // degrees per second

    void start() override;
    void lateUpdate() override;
    void reflect(hv::Reflector& r) override;
};
