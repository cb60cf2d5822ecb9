/*
 * Builds a capsule's Bullet shape and its volume from one clamped radius and length, so the two
 * agree.
 */
#include "platform/physics/CapsuleCollider.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>

namespace hv {

void CapsuleCollider::capsuleAt(Vec3 scale, float& r, float& h) const {
    scaled(scale, r, h);
    h = std::max(2 * r, h);
}

ColliderShape CapsuleCollider::createShape(Vec3 scale) const {
    float r, h;
    capsuleAt(scale, r, h);
    // Bullet wants the length between the cap centres: radius 0.5 with height 2 leaves 1, while
    // height 0.6 is first raised to 1 and leaves 0, a sphere.
    float cyl = h - 2 * r;
    std::shared_ptr<btCollisionShape> shape;
    switch (direction()) {
        case 0: shape = std::make_shared<btCapsuleShapeX>(r, cyl); break;
        case 2: shape = std::make_shared<btCapsuleShapeZ>(r, cyl); break;
        default: shape = std::make_shared<btCapsuleShape>(r, cyl); break;
    }
    return {shape, nullptr};
}

float CapsuleCollider::volume(Vec3 scale) const {
    float r, h;
    capsuleAt(scale, r, h);
    return kPi * r * r * (h - 2 * r) + 4.f / 3.f * kPi * r * r * r;
}

}  // namespace hv
