/*
 * Moves an object along a list of positions by spending a budget of distance in each fixed step.
 * The three setters exclude one another: each drops the other two sources and calls restart(), and
 * currentPoints() reads whichever is set. fixedUpdate() fetches the positions anew, walks towards
 * m_next, writes the transform and finally reports the end of the route.
 */
#include "platform/packages/RouteFollower.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/packages/Route.h"

namespace hv {

void RouteFollower::setRoute(Route* route) {
    m_route = route;
    m_waypoints.clear();
    m_points.clear();
    restart();
}

void RouteFollower::setWaypoints(std::vector<GameObject*> waypoints) {
    m_route = nullptr;
    m_waypoints = std::move(waypoints);
    m_points.clear();
    restart();
}

void RouteFollower::setPoints(std::vector<Vec3> points) {
    m_route = nullptr;
    m_waypoints.clear();
    m_points = std::move(points);
    restart();
}

void RouteFollower::restart() {
    m_next = 0;
    m_finished = false;
    m_travelled = 0;
}

// The reference is to m_scratch or m_points, so it holds only until the next call or the next
// change of route.
const std::vector<Vec3>& RouteFollower::currentPoints() {
    if (m_route) {
        m_route->points(m_scratch);
        return m_scratch;
    }
    if (!m_waypoints.empty()) {
        m_scratch.clear();
        for (const GameObject* w : m_waypoints)
            if (w) m_scratch.push_back(w->transform().position());
        return m_scratch;
    }
    return m_points;
}

void RouteFollower::reflect(Reflector& r) {
    r.field("speed", speed);
    r.field("loop", loop);
    r.field("nextWaypoint", m_next);
    r.field("finished", m_finished);
}

void RouteFollower::remapReferences(const std::function<GameObject*(GameObject*)>& map) {
    for (auto*& w : m_waypoints) w = map(w);
    // `map` knows objects, not components, so the route is found again through its object and
    // becomes null if that has none.
    if (m_route) {
        GameObject* o = map(&m_route->gameObject());
        m_route = o ? o->getComponent<Route>() : nullptr;
    }
}

void RouteFollower::fixedUpdate() {
    if (m_finished) return;
    const std::vector<Vec3>& points = currentPoints();
    if (points.empty()) return;
    // The list may have become shorter since the last step.
    if (m_next >= int(points.size())) m_next = 0;

    Transform& t = transform();
    Vec3 pos = t.position();
    Vec3 heading;
    // A negative speed counts as 0. At speed 8 and a step of 0.02 s the budget is 0.16 m.
    float budget = std::max(0.f, speed) * Time::fixedDeltaTime();
    // Several waypoints may pass in one step at high speed or close spacing;
    // the guard ends a loop of coincident points.
    for (std::size_t guard = 0; budget > 0 && guard <= points.size(); ++guard) {
        Vec3 d = points[std::size_t(m_next)] - pos;
        float dist = d.length();
        // Too short a distance gives no usable direction, so the heading of the previous leg
        // stays.
        if (dist > 1e-6f) heading = d / dist;
        if (dist > budget) {
            pos += d * (budget / dist);
            m_travelled += budget;
            budget = 0;
            break;
        }
        pos = points[std::size_t(m_next)];
        m_travelled += dist;
        // With 0.16 m to spend and a waypoint 0.10 m away, 0.06 m is left for the next leg.
        budget -= dist;
        if (m_next + 1 < int(points.size())) {
            ++m_next;
        } else if (loop) {
            m_next = 0;
        } else {
            m_finished = true;
            break;
        }
    }
    t.setPosition(pos);
    if (faceDirection && heading.lengthSquared() > 0) {
        Quat want = Quat::lookRotation(heading);
        if (turnSpeed > 0) {
            Quat have = t.rotation();
            // The absolute value is taken because q and -q are the same rotation; the cap at 1
            // keeps rounding from pushing acos out of its domain.
            float dot = std::min(1.f, std::abs(have.x * want.x + have.y * want.y + have.z * want.z +
                                               have.w * want.w));
            float angle = 2.f * std::acos(dot) * 180.f / 3.14159265f;
            float step = turnSpeed * Time::fixedDeltaTime();
            // With 90 degrees to turn and a step of 3.6, slerp goes 0.04 of the way.
            if (angle > step) want = Quat::slerp(have, want, step / angle);
        }
        t.setRotation(want);
    }
    // Comes last, when the points are no longer read, so the handler may set a new route.
    if (m_finished && onFinished) onFinished();
}

}  // namespace hv
