#pragma once
// Carries its object along a route while enabled: at `speed` metres per
// second of game time, facing the way it goes (turning at most `turnSpeed`
// degrees per second; 0 turns at once), from its current position to the
// next waypoint and on, stopping on the last one (or starting over when
// `loop` is set). It moves in fixed steps, through the transform, so a
// kinematic Rigidbody on the object is carried with the velocity the move
// implies and touches triggers on the way.
//
// The route is a Route component (setRoute), a list of objects or a list of
// fixed points. Setting a route starts it from its first waypoint; enabling
// and disabling pause and resume.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class Route;

class RouteFollower : public ComponentOf<RouteFollower> {
public:
    static constexpr const char* kTypeName = "RouteFollower";

    float speed = 8.f;
    float turnSpeed = 0.f;
    bool loop = false;
    bool faceDirection = true;
    // Called once when the last waypoint is reached (not when looping).
    std::function<void()> onFinished;

    void setRoute(Route* route);
    void setWaypoints(std::vector<GameObject*> waypoints);
    void setPoints(std::vector<Vec3> points);
    Route* route() const { return m_route; }
    // Back to the first waypoint, from wherever the object is.
    void restart();

    int nextWaypoint() const { return m_next; }
    bool finished() const { return m_finished; }
    float distanceTravelled() const { return m_travelled; }

    void reflect(Reflector& r) override;
    void remapReferences(const std::function<GameObject*(GameObject*)>& map) override;
    void fixedUpdate() override;

private:
    // The waypoints' positions now; filled into m_scratch unless the route
    // is a list of fixed points.
    const std::vector<Vec3>& currentPoints();

    Route* m_route = nullptr;
    std::vector<GameObject*> m_waypoints;
    std::vector<Vec3> m_points;
    std::vector<Vec3> m_scratch;
    int m_next = 0;
    bool m_finished = false;
    float m_travelled = 0;
};

}  // namespace hv
