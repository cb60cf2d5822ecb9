/*
 * Builds a Bullet cylinder along the collider's axis from its scaled radius and length, and gives
 * its volume from the same two numbers.
 */
#include "platform/physics/CylinderCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace hv {

void CylinderCollider::cylinderAt(Vec3 scale, float& r, float& h) const {
    scaled(scale, r, h);
    h = std::max(0.01f, h);
}

ColliderShape CylinderCollider::createShape(Vec3 scale) const {
    float r, h;
    cylinderAt(scale, r, h);
    std::shared_ptr<btCollisionShape> shape;
    switch (direction()) {
        case 0: shape = std::make_shared<btCylinderShapeX>(btVector3(h / 2, r, r)); break;
        case 2: shape = std::make_shared<btCylinderShapeZ>(btVector3(r, r, h / 2)); break;
        default: shape = std::make_shared<btCylinderShape>(btVector3(r, h / 2, r)); break;
    }
    // The margin shrinks with the smallest half size so that it fits inside a thin disc: radius
    // 0.5 and length 0.01 give 0.0025, not 0.04.
    shape->setMargin(std::min(0.04f, std::min(r, h / 2) * 0.5f));
    return {shape, nullptr};
}

float CylinderCollider::volume(Vec3 scale) const {
    float r, h;
    cylinderAt(scale, r, h);
    return kPi * r * r * h;
}

}  // namespace hv
