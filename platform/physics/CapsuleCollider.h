#pragma once
// A capsule collider: `height` is the full length including both caps.
#include "platform/physics/AxialCollider.h"

namespace hv {

class CapsuleCollider : public ComponentOf<CapsuleCollider, AxialCollider> {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    explicit CapsuleCollider(float radius = 0.5f, float height = 2.f, int direction = 1)
        : ComponentOf(radius, height, direction) {}

    ColliderShape createShape(Vec3 scale) const override;
    float volume(Vec3 scale) const override;

private:
    // Radius and full length at `scale`, never shorter than its two caps.
    void capsuleAt(Vec3 scale, float& r, float& h) const;
};

}  // namespace hv
