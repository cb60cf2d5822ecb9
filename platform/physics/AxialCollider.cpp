/*
 * Keeps the measures of a shape with one long axis and reports changes through shapeChanged().
 */
#include "platform/physics/AxialCollider.h"

#include <algorithm>
#include <cmath>

namespace hv {

void AxialCollider::setRadius(float r) {
    m_radius = r;
    shapeChanged();
}

void AxialCollider::setHeight(float h) {
    m_height = h;
    shapeChanged();
}

void AxialCollider::setDirection(int axis) {
    m_direction = std::clamp(axis, 0, 2);
    shapeChanged();
}

void AxialCollider::scaled(Vec3 scale, float& r, float& h) const {
    float s[3] = {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
    // Modulo 3 finds the two cross axes: for direction 1 they are 2 and 0, Z and X.
    r = std::max(0.005f, m_radius * std::max(s[(m_direction + 1) % 3], s[(m_direction + 2) % 3]));
    h = m_height * s[m_direction];
}

}  // namespace hv
