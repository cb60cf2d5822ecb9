/*
 * Turns a prop's wheel every frame by copying a rotation and applying torque. Without `tyre` or
 * its parent the copy is skipped, but the torque is still applied.
 */
#include "world/tryes.h"

#include <stdexcept>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"

void tryes::update() {
    if (tyre && tyre->parent())
        transform().setLocalEulerAngles(tyre->parent()->transform().localEulerAngles());
    ApplyMotorTorque(kTorque);
}

// The wheel is looked up on every call, so one added after the warning is still driven.
void tryes::ApplyMotorTorque(float torque) {
    if (auto* wheel = gameObject().getComponent<hv::WheelCollider>()) {
        wheel->ApplyMotorTorque(torque);
    } else if (!m_warned) {
        m_warned = true;  // once: this runs every frame
        hv::Log::warning("tryes on '" + gameObject().path() + "' has no WheelCollider to drive");
    }
}

void tryes::reflect(hv::Reflector& r) { r.ops (*this)("ApplyMotorTorque", &tryes::ApplyMotorTorque); }
