#pragma once
// What capsules and cylinders share: a `radius` and a length `height` along
// `direction` (0 = X, 1 = Y, 2 = Z of the object).
#include "platform/physics/Collider.h"

namespace hv {

class AxialCollider : public Collider {
public:
    float radius() const { return m_radius; }
    float height() const { return m_height; }
    int direction() const { return m_direction; }
    void setRadius(float r);
    void setHeight(float h);
    void setDirection(int axis);

protected:
    AxialCollider(float radius, float height, int direction)
        : m_radius(radius), m_height(height), m_direction(direction) {}
    // Radius and length at `scale`: the radius takes the larger of the two
    // cross axes (at least 5 mm), the length the shape's own axis.
    void scaled(Vec3 scale, float& r, float& h) const;

private:
    float m_radius;
    float m_height;
    int m_direction;
};

}  // namespace hv
