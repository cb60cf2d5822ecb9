#include "platform/vehicle/VehicleCamera.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace hv {
namespace {

float yawOf(Vec3 forward) { return std::atan2(forward.x, forward.z) * 180.f / kPi; }

// The shortest signed turn from a to b, degrees.
float deltaAngle(float a, float b) {
    float d = std::fmod(b - a + 540.f, 360.f) - 180.f;
    return d < -180.f ? d + 360.f : d;
}
}  // namespace

GameObject* VehicleCamera::findTarget() {
    if (!target || target->isDestroyed()) target = scene().findWithTag("Player");
    return target;
}

Vec3 VehicleCamera::wanted(float yawDeg) const {
    float a = yawDeg * kPi / 180.f;
    Vec3 back{-std::sin(a), 0, -std::cos(a)};
    return target->transform().position() + back * distance + Vec3{0, height, 0};
}

void VehicleCamera::onEnable() { m_snap = true; }

void VehicleCamera::snap() {
    if (!findTarget()) return;
    m_yaw = yawOf(target->transform().forward());
    transform().setPosition(wanted(m_yaw));
    transform().lookAt(target->transform().position() + Vec3{0, lookHeight, 0});
    m_snap = false;
}

void VehicleCamera::lateUpdate() {
    if (!findTarget()) return;
    if (m_snap) {
        snap();
        return;
    }
    float dt = Time::deltaTime();
    if (dt <= 0) return;
    float targetYaw = yawOf(target->transform().forward());
    m_yaw += deltaAngle(m_yaw, targetYaw) * (1.f - std::exp(-rotationSmoothing * dt));
    Vec3 pos = transform().position();
    pos = Vec3::lerp(pos, wanted(m_yaw), 1.f - std::exp(-positionSmoothing * dt));
    transform().setPosition(pos);
    transform().lookAt(target->transform().position() + Vec3{0, lookHeight, 0});
}

void VehicleCamera::reflect(Reflector& r) {
    r.field("distance", distance);
    r.field("height", height);
}

}  // namespace hv
