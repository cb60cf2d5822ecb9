#pragma once
// The autopilot's view of a route: an ordered polyline of waypoints on the
// ground (heights are ignored), the driver's progress along it, the point to
// steer for, and the speed that the corners ahead allow.
//
// Progress is in metres from the first waypoint. It only moves forward, and
// only within a window ahead of where it was, so that a route that passes
// near itself (a loop, a hairpin) does not make the driver skip a stretch.
#include <vector>

#include "platform/core/Math.h"

class RouteTracker {
public:
    RouteTracker() = default;
    // Waypoints closer than 1 cm to the previous one are dropped, and so
    // are points that are not numbers or lie more than 10,000 km out, where
    // the lengths on the route would have no float value: every length the
    // tracker gives is finite.
    explicit RouteTracker(const std::vector<hv::Vec3>& waypoints);

    bool empty() const { return m_points.size() < 2; }
    float length() const { return m_cumulative.empty() ? 0.f : m_cumulative.back(); }
    float progress() const { return m_progress; }
    float remaining() const { return length() - m_progress; }

    // Moves the progress to the closest point of the route to `position`
    // within [progress - 2 m, progress + window]; never backwards.
    void update(hv::Vec3 position, float window = 30.f);

    // The route's point `s` metres from its start, on the ground (y of the
    // waypoints); past the end it carries on along the last leg, so that a
    // driver aiming ahead of the goal still aims straight. NaN gives the
    // start, an infinite `s` an end.
    hv::Vec3 pointAt(float s) const;
    // Unit direction of the route at `s`, in the ground plane.
    hv::Vec3 directionAt(float s) const;
    // Progress of the route's closest point to `p` (over the whole route).
    float project(hv::Vec3 p) const;
    // Ground distance from `p` to the route's closest point.
    float distanceFrom(hv::Vec3 p) const;

    // The highest speed, m/s, at which the driver can still take every
    // corner ahead (within `horizon` metres) at no more than `lateralAccel`
    // m/s^2, slowing at `decel` m/s^2 on the way; `cap` when nothing ahead
    // asks for less. `lookahead` is how far ahead the driver aims, which sets
    // how much of a corner it cuts.
    float cornerLimit(float lateralAccel, float decel, float lookahead, float cap,
                      float horizon = 120.f) const;

    // Radius, m, that a driver aiming `lookahead` metres ahead follows
    // through the corner at waypoint `i` (1 .. count-2); a huge number for a
    // straight joint.
    float cornerRadius(std::size_t i, float lookahead) const;
    std::size_t count() const { return m_points.size(); }
    float distanceToWaypoint(std::size_t i) const { return m_cumulative[i] - m_progress; }

    // The speed from which a stop within `distance` metres at `decel` m/s^2 is
    // still possible: sqrt(2 * decel * distance), 0 for distance <= 0.
    static float stoppingSpeed(float distance, float decel);

private:
    // Closest point of leg i (points i, i+1) to p: progress along the route.
    float projectOnLeg(std::size_t i, hv::Vec3 p) const;

    std::vector<hv::Vec3> m_points;   // as given; the maths uses x and z only
    std::vector<float> m_cumulative;  // progress at each waypoint
    float m_progress = 0;
};
