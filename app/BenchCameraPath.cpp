/*
 * Lays a closed loop over a level's scenery and moves the cameras along it. fitTo() measures the
 * spread of the smaller meshes, sets the ellipse from it and samples the ground below into
 * m_ground. After that lateUpdate() only advances a clock and asks positionAt() and rotationAt()
 * for the pose, which depends on nothing but the fitted values and that time.
 */
#include "app/BenchCameraPath.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kMaxPropSize = 60;  // metres; larger meshes are ground and roads
constexpr int kGroundSamples = 400;  // round the loop
constexpr float kProbeHeight = 500;  // metres above which nothing stands
}  // namespace

void BenchCameraPath::fitTo(hv::Scene& scene) {
    hv::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    int n = 0;
    for (hv::MeshRenderer* r : scene.findObjectsOfType<hv::MeshRenderer>()) {
        if (!r->enabled() || !r->mesh()) continue;
        hv::Vec3 size = r->mesh()->bounds().size();
        if (std::max({size.x, size.y, size.z}) > kMaxPropSize) continue;
        hv::Vec3 p = r->transform().position();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        ++n;
    }
    // With no scenery to measure, the centre, radii and ground profile stay as they were.
    if (n == 0) return;
    centre = (lo + hi) * 0.5f;
    centre.y = lo.y;
    // Scenery 400 m wide gives a half-axis of 140 m, well inside its edge at 200 m. followGround()
    // comes last because it samples along the ellipse set here.
    radii = {std::max(20.f, (hi.x - lo.x) * 0.35f), std::max(20.f, (hi.z - lo.z) * 0.35f)};
    followGround(scene);
}

void BenchCameraPath::followGround(hv::Scene& scene) {
    auto* physics = scene.findSystem<hv::PhysicsWorld>();
    if (!physics) return;
    // A ray that hits nothing leaves its sample at the scenery's lowest height.
    std::vector<float> raw(kGroundSamples, centre.y);
    m_ground.clear();
    for (int i = 0; i < kGroundSamples; ++i) {
        hv::Vec3 at = positionAt(kLoopSeconds * float(i) / float(kGroundSamples));
        at.y = kProbeHeight;
        if (auto hit = physics->raycast(at, {0, -1, 0}, 2 * kProbeHeight, false, true)) raw[i] = hit->point.y;
    }
    // The highest ground within a few samples each way, then averaged: the
    // camera climbs before an obstacle rather than into it.
    constexpr int kReach = 4;
    std::vector<float> high(kGroundSamples);
    for (int i = 0; i < kGroundSamples; ++i) {
        high[i] = raw[i];
        for (int k = -kReach; k <= kReach; ++k)
            high[i] = std::max(high[i], raw[(i + k + kGroundSamples) % kGroundSamples]);
    }
    m_ground.resize(kGroundSamples);
    // Every window averaged here holds only maxima that include raw[i], so the result is never
    // below the sampled ground. A lone 9 m sample at index 10 on flat ground at 0 gives 1 m at
    // index 2, 5 m at 6 and 9 m at 10.
    for (int i = 0; i < kGroundSamples; ++i) {
        float sum = 0;
        for (int k = -kReach; k <= kReach; ++k) sum += high[(i + k + kGroundSamples) % kGroundSamples];
        m_ground[i] = sum / float(2 * kReach + 1);
    }
}

float BenchCameraPath::groundAt(float s) const {
    if (m_ground.empty()) return centre.y;
    // At 10.05 s this is 100.5, halfway between samples 100 and 101. fmod keeps the sign, so a
    // negative time is shifted up by one loop.
    float f = std::fmod(s / kLoopSeconds, 1.f) * float(m_ground.size());
    if (f < 0) f += float(m_ground.size());
    auto i = std::size_t(f) % m_ground.size();
    float t = f - std::floor(f);
    return m_ground[i] + (m_ground[(i + 1) % m_ground.size()] - m_ground[i]) * t;
}

hv::Vec3 BenchCameraPath::positionAt(float s) const {
    float a = kTwoPi * s / kLoopSeconds;
    return {centre.x + radii.x * std::cos(a), groundAt(s) + height, centre.z + radii.y * std::sin(a)};
}

hv::Quat BenchCameraPath::rotationAt(float s) const {
    hv::Vec3 ahead = positionAt(s + 0.5f) - positionAt(s);
    hv::Vec3 inward = (centre - positionAt(s));
    inward.y = 0;
    // Where the two directions are at right angles, the view turns about 24 degrees inwards. Only
    // the yaw is taken from it, so slopes do not change the fixed pitch.
    hv::Vec3 look = ahead.normalized() * 0.8f + inward.normalized() * 0.35f;
    float yaw = std::atan2(look.x, look.z) * 57.29578f;
    return hv::Quat::euler(9, yaw, 0);
}

void BenchCameraPath::lateUpdate() {
    m_time += hv::Time::deltaTime();
    // Every full-screen camera, so that the one drawn on top (a cutscene's,
    // say) follows the path too.
    for (hv::Camera* cam : hv::Camera::drawOrder(scene())) {
        hv::Camera::Viewport v = cam->viewport();
        if (v.width < 1 || v.height < 1) continue;
        cam->transform().setPositionAndRotation(positionAt(m_time), rotationAt(m_time));
    }
}
