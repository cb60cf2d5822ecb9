#pragma once
// A smooth curve through control points: a centripetal Catmull-Rom spline,
// which passes through every point, never loops or overshoots into a cusp
// between close points, and turns a polyline of corners into the bends a
// road would take. Open splines end at their first and last points; closed
// ones also run from the last point back to the first.
//   Spline road({{0, 0, 0}, {0, 0, 40}, {20, 0, 70}});
//   auto centre = road.sample(3);  // a point every 3 m or a little less
#include <vector>

#include "platform/core/Math.h"

namespace hv {

class Spline {
public:
    explicit Spline(std::vector<Vec3> points, bool closed = false);

    const std::vector<Vec3>& points() const { return m_points; }
    bool closed() const { return m_closed; }
    // Spans between control points: n - 1 open, n closed (0 below 2 points).
    int spans() const;
    // The curve at `t` spans from the start (0 .. spans(), clamped); t = k is
    // control point k.
    Vec3 at(float t) const;
    // Points along the curve, evenly spaced within each span and at most
    // `spacing` metres apart, with every control point among them; closed
    // curves end on their start.
    std::vector<Vec3> sample(float spacing) const;
    // The length of sample(0.25), metres.
    float length() const;

private:
    Vec3 control(int i) const;  // with a mirrored point past each open end

    std::vector<Vec3> m_points;
    bool m_closed;
};

}  // namespace hv
