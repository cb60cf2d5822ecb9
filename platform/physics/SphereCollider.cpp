/*
 * Builds a Bullet sphere and its volume from one radius, scaled by the largest absolute axis.
 */
#include "platform/physics/SphereCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace hv {

static float maxAxis(Vec3 s) { return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)}); }

void SphereCollider::setRadius(float r) {
    m_radius = r;
    shapeChanged();
}

ColliderShape SphereCollider::createShape(Vec3 scale) const {
    // Radius 0.5 at scale (1, -3, 2) gives 1.5; the floor keeps the sphere from vanishing.
    return {std::make_shared<btSphereShape>(std::max(0.005f, m_radius * maxAxis(scale))), nullptr};
}

float SphereCollider::volume(Vec3 scale) const {
    float r = m_radius * maxAxis(scale);
    return 4.f / 3.f * 3.14159265f * r * r * r;
}

}  // namespace hv
