#pragma once
// A sphere collider; the radius scales with the largest axis of the scale.
#include "platform/physics/Collider.h"

namespace hv {

class SphereCollider : public ComponentOf<SphereCollider, Collider> {
public:
    static constexpr const char* kTypeName = "SphereCollider";
    SphereCollider() = default;
    explicit SphereCollider(float radius) : m_radius(radius) {}

    float radius() const { return m_radius; }
    void setRadius(float r);

    ColliderShape createShape(Vec3 scale) const override;
    float volume(Vec3 scale) const override;

private:
    float m_radius = 0.5f;
};

}  // namespace hv
