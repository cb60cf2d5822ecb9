/*
 * Moves the camera after its target by smoothing a heading and an unobstructed position, then
 * pulling the result in along the line from the look point. lateUpdate() does this while game time
 * runs; after onEnable() it calls snap() instead, which drops the smoothed state. The snap stays
 * pending until a target is found.
 */
#include "platform/vehicle/VehicleCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace hv {
namespace {

float yawOf(Vec3 forward) { return std::atan2(forward.x, forward.z) * 180.f / kPi; }

// The shortest signed turn from a to b, degrees.
float deltaAngle(float a, float b) {
    // From 170 to -170 this gives fmod(200) - 180 = 20, not -340. m_yaw is not wrapped as it adds
    // up, so b - a can fall below -540, where fmod turns negative; the next line corrects that.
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

void VehicleCamera::placeClear(Vec3 free, float dt) {
    // The next frame smooths from this unobstructed place, so being pulled in by a wall does not
    // disturb the chase itself.
    m_free = free;
    Vec3 eye = target->transform().position() + Vec3{0, lookHeight, 0};
    Vec3 out = free - eye;
    float full = out.length();
    if (full < 1e-4f) {
        transform().setPosition(free);
        return;
    }
    Vec3 dir = out * (1.f / full);
    float allowed = full;
    // With the default clearance a hit at 6 m allows 5.6 m, and one at 1 m is held at nearest, 2
    // m. The min() keeps the lower bound from passing full, which std::clamp requires.
    if (auto* world = scene().findSystem<PhysicsWorld>())
        if (auto hit = world->raycast(eye, dir, full + clearance, false, true))
            allowed = std::clamp(hit->distance - clearance, std::min(nearest, full), full);
    // In at once, out gently: the view never shows the inside of a wall.
    if (m_reach < 0 || dt <= 0 || allowed < m_reach)
        m_reach = allowed;
    else
        m_reach += (allowed - m_reach) * (1.f - std::exp(-positionSmoothing * dt));
    transform().setPosition(eye + dir * std::min(m_reach, full));
}

void VehicleCamera::snap() {
    if (!findTarget()) return;
    m_yaw = yawOf(target->transform().forward());
    m_reach = -1;
    placeClear(wanted(m_yaw), 0);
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
    placeClear(Vec3::lerp(m_free, wanted(m_yaw), 1.f - std::exp(-positionSmoothing * dt)), dt);
    transform().lookAt(target->transform().position() + Vec3{0, lookHeight, 0});
}

void VehicleCamera::reflect(Reflector& r) {
    r.field("distance", distance);
    r.field("height", height);
}

}  // namespace hv
