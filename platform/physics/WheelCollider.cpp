/*
 * Keeps a wheel registered with the physics world and reports changed settings to it; no wheel
 * physics is computed here. onEnable() adds the wheel, and fixedUpdate() tries again while it has
 * no link. Every other call to the world goes through that link.
 */
#include "platform/physics/WheelCollider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"

namespace hv {

// The link is not copied, so the new wheel never poses as the original in the world's lists.
WheelCollider::WheelCollider(const WheelCollider& other)
    : ComponentOf<WheelCollider>(other),
      motorTorque(other.motorTorque),
      brakeTorque(other.brakeTorque),
      steerAngle(other.steerAngle),
      m_settings(other.m_settings),
      m_center(other.m_center) {}

// A destroyed wheel leaves the world's lists for good, so that the world's
// own teardown never touches it.
WheelCollider::~WheelCollider() {
    if (m_link.world) m_link.world->forgetWheel(*this);
}

void WheelCollider::setSettings(const Settings& s) {
    m_settings = s;
    changed();
}

void WheelCollider::setCenter(Vec3 c) {
    m_center = c;
    changed();
}

void WheelCollider::changed() {
    if (m_link.world) m_link.world->wheelChanged(*this);
}

void WheelCollider::onEnable() { scene().system<PhysicsWorld>().addWheel(*this); }

void WheelCollider::onDisable() {
    if (m_link.world) m_link.world->removeWheel(*this);
}

void WheelCollider::onDestroy() {
    if (m_link.world) m_link.world->forgetWheel(*this);
}

void WheelCollider::fixedUpdate() {
    if (!m_link.world) scene().system<PhysicsWorld>().addWheel(*this);
}

}  // namespace hv
