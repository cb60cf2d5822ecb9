#include "platform/physics/ConvexCollider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace hv {

void ConvexCollider::setPoints(std::vector<Vec3> points) {
    m_points = std::move(points);
    shapeChanged();
}

ColliderShape ConvexCollider::createShape(Vec3 scale) const {
    if (m_points.size() < 4) {
        Log::warning("ConvexCollider on \"" + gameObject().name() + "\": needs at least 4 points, has " +
                     std::to_string(m_points.size()));
        return {};
    }
    auto hull = std::make_shared<btConvexHullShape>();
    for (Vec3 p : m_points) hull->addPoint(btVector3(p.x * scale.x, p.y * scale.y, p.z * scale.z), false);
    hull->recalcLocalAabb();
    hull->optimizeConvexHull();
    // The margin grows a hull outwards; keep it thin so the hull is true to size.
    hull->setMargin(0.005f);
    return {hull, nullptr};
}

float ConvexCollider::volume(Vec3 scale) const {
    if (m_points.empty()) return 0;
    Vec3 mn = m_points[0], mx = m_points[0];
    for (Vec3 p : m_points) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y), std::min(mn.z, p.z)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y), std::max(mx.z, p.z)};
    }
    Vec3 e = mx - mn;
    // A hull fills about half of its box; only the mass split needs this.
    return 0.5f * std::abs(e.x * scale.x * e.y * scale.y * e.z * scale.z);
}

}  // namespace hv
