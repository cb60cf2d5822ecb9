#pragma once
// An ordered route: the waypoint objects listed in `waypoints`, or, when the
// list is empty, this object's children in order. Waypoints are read each
// time, so a route may move with the level.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class Route : public ComponentOf<Route> {
public:
    static constexpr const char* kTypeName = "Route";

    std::vector<GameObject*> waypoints;

    // World positions of the waypoints now (inactive ones too: a route is
    // geometry, not content).
    std::vector<Vec3> points() const;
    // The same into `out`, whose memory is reused (followers ask each step).
    void points(std::vector<Vec3>& out) const;
    std::size_t size() const;

    void remapReferences(const std::function<GameObject*(GameObject*)>& map) override {
        for (auto*& w : waypoints) w = map(w);
    }
};

}  // namespace hv
