#pragma once
// A capsule collider: `height` is the full length including both caps, along
// `direction` (0 = X, 1 = Y, 2 = Z of the object).
#include "platform/physics/Collider.h"

namespace hv {

class CapsuleCollider : public ComponentOf<CapsuleCollider, Collider> {
public:
    static constexpr const char* kTypeName = "CapsuleCollider";
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1)
        : m_radius(radius), m_height(height), m_direction(direction) {}

    float radius() const { return m_radius; }
    float height() const { return m_height; }
    int direction() const { return m_direction; }
    void setRadius(float r);
    void setHeight(float h);
    void setDirection(int axis);

    ColliderShape createShape(Vec3 scale) const override;
    float volume(Vec3 scale) const override;

private:
    float m_radius = 0.5f;
    float m_height = 2.f;
    int m_direction = 1;
};

}  // namespace hv
