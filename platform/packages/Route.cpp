/*
 * Reads waypoint positions afresh on each call; the points() that returns a vector only wraps the
 * one that fills a caller's buffer.
 */
#include "platform/packages/Route.h"

#include "platform/core/GameObject.h"

namespace hv {

std::vector<Vec3> Route::points() const {
    std::vector<Vec3> out;
    points(out);
    return out;
}

void Route::points(std::vector<Vec3>& out) const {
    out.clear();
    const auto& list = waypoints.empty() ? gameObject().children() : waypoints;
    out.reserve(list.size());
    for (const GameObject* w : list)
        if (w) out.push_back(w->transform().position());
}

// Null entries count here, though points() leaves them out.
std::size_t Route::size() const {
    if (!waypoints.empty()) return waypoints.size();
    return gameObject().children().size();
}

}  // namespace hv
