#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace hv {
namespace {
// Radius and full length at a scale: the radius takes the larger of the two
// cross axes, the length the capsule's own axis.
void scaled(float radius, float height, int axis, Vec3 scale, float& r, float& h) {
    float s[3] = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    float along = s[axis];
    float across = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
    r = std::max(0.005f, radius * across);
    h = std::max(2 * r, height * along);
}
}  // namespace

void CapsuleCollider::setRadius(float r) {
    m_radius = r;
    shapeChanged();
}
void CapsuleCollider::setHeight(float h) {
    m_height = h;
    shapeChanged();
}
void CapsuleCollider::setDirection(int axis) {
    m_direction = std::clamp(axis, 0, 2);
    shapeChanged();
}

ColliderShape CapsuleCollider::createShape(Vec3 scale) const {
    float r, h;
    scaled(m_radius, m_height, m_direction, scale, r, h);
    float cyl = h - 2 * r;
    std::shared_ptr<btCollisionShape> shape;
    switch (m_direction) {
        case 0:
            shape = std::make_shared<btCapsuleShapeX>(r, cyl);
            break;
        case 2:
            shape = std::make_shared<btCapsuleShapeZ>(r, cyl);
            break;
        default:
            shape = std::make_shared<btCapsuleShape>(r, cyl);
            break;
    }
    return {shape, nullptr};
}

float CapsuleCollider::volume(Vec3 scale) const {
    float r, h;
    scaled(m_radius, m_height, m_direction, scale, r, h);
    const float pi = 3.14159265f;
    return pi * r * r * (h - 2 * r) + 4.f / 3.f * pi * r * r * r;
}

}  // namespace hv
