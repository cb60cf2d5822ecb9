#include "platform/physics/CylinderCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace hv {
namespace {
void scaled(float radius, float height, int axis, Vec3 scale, float& r, float& h) {
    float s[3] = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    r = std::max(0.005f, radius * std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]));
    h = std::max(0.01f, height * s[axis]);
}
}  // namespace

void CylinderCollider::setRadius(float r) {
    m_radius = r;
    shapeChanged();
}
void CylinderCollider::setHeight(float h) {
    m_height = h;
    shapeChanged();
}
void CylinderCollider::setDirection(int axis) {
    m_direction = std::clamp(axis, 0, 2);
    shapeChanged();
}

ColliderShape CylinderCollider::createShape(Vec3 scale) const {
    float r, h;
    scaled(m_radius, m_height, m_direction, scale, r, h);
    std::shared_ptr<btCollisionShape> shape;
    switch (m_direction) {
        case 0:
            shape = std::make_shared<btCylinderShapeX>(btVector3(h / 2, r, r));
            break;
        case 2:
            shape = std::make_shared<btCylinderShapeZ>(btVector3(r, r, h / 2));
            break;
        default:
            shape = std::make_shared<btCylinderShape>(btVector3(r, h / 2, r));
            break;
    }
    shape->setMargin(std::min(0.04f, std::min(r, h / 2) * 0.5f));
    return {shape, nullptr};
}

float CylinderCollider::volume(Vec3 scale) const {
    float r, h;
    scaled(m_radius, m_height, m_direction, scale, r, h);
    return 3.14159265f * r * r * h;
}

}  // namespace hv
