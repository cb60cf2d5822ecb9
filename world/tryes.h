#pragma once
// A driven wheel of a level prop: every frame it takes the local rotation of
// `tyre`'s parent and drives the wheel physics on its own object with a
// constant motor torque of kTorque.
#include "platform/core/Component.h"

namespace hv {
class GameObject;
}

class tryes : public hv::ComponentOf<tryes> {
public:
    static constexpr const char* kTypeName = "tryes";
    static constexpr float kTorque = 100.f;  // N*m

    hv::GameObject* tyre = nullptr;  // the rotation of its parent is copied

    void update() override;
    // Sets the motor torque of the wheel on this object (N*m).
    void ApplyMotorTorque(float torque);
    void reflect(hv::Reflector& r) override;

private:
    bool m_warned = false;
};
