#include "app/BenchCameraPath.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"

namespace {
constexpr float kTwoPi = 6.2831853f;
constexpr float kMaxPropSize = 60;  // metres; larger meshes are ground and roads
}  // namespace

void BenchCameraPath::fitTo(const hv::Scene& scene) {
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
    if (n == 0) return;
    centre = (lo + hi) * 0.5f;
    centre.y = lo.y;
    radii = {std::max(20.f, (hi.x - lo.x) * 0.35f), std::max(20.f, (hi.z - lo.z) * 0.35f)};
}

hv::Vec3 BenchCameraPath::positionAt(float s) const {
    float a = kTwoPi * s / kLoopSeconds;
    return {centre.x + radii.x * std::cos(a), centre.y + height, centre.z + radii.y * std::sin(a)};
}

hv::Quat BenchCameraPath::rotationAt(float s) const {
    hv::Vec3 ahead = positionAt(s + 0.5f) - positionAt(s);
    hv::Vec3 inward = (centre - positionAt(s));
    inward.y = 0;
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
