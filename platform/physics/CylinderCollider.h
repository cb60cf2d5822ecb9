#pragma once
// A cylinder collider (barrels, logs).
#include "platform/physics/AxialCollider.h"

namespace hv {

class CylinderCollider : public ComponentOf<CylinderCollider, AxialCollider> {
public:
    static constexpr const char* kTypeName = "CylinderCollider";
    explicit CylinderCollider(float radius = 0.5f, float height = 1.f, int direction = 1)
        : ComponentOf(radius, height, direction) {}

    ColliderShape createShape(Vec3 scale) const override;
    float volume(Vec3 scale) const override;

private:
    // Radius and length at `scale`, at least 1 cm long.
    void cylinderAt(Vec3 scale, float& r, float& h) const;
};

}  // namespace hv
