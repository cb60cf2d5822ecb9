#pragma once
// A convex hull of points (object-local, metres): the shape of a rock, a
// wedge or a simplified vehicle body. Fewer than four points give no shape.
#include <vector>

#include "platform/physics/Collider.h"

namespace hv {

class ConvexCollider : public ComponentOf<ConvexCollider, Collider> {
public:
    static constexpr const char* kTypeName = "ConvexCollider";
    ConvexCollider() = default;
    explicit ConvexCollider(std::vector<Vec3> points) : m_points(std::move(points)) {}

    const std::vector<Vec3>& points() const { return m_points; }
    void setPoints(std::vector<Vec3> points);

    ColliderShape createShape(Vec3 scale) const override;
    float volume(Vec3 scale) const override;

private:
    std::vector<Vec3> m_points;
};

}  // namespace hv
