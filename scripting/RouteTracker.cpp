#include "scripting/RouteTracker.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

hv::Vec3 flat(hv::Vec3 v) { return {v.x, 0, v.z}; }
float groundDistance(hv::Vec3 a, hv::Vec3 b) { return flat(a - b).length(); }

constexpr float kStraight = 1e6f;

// Farther out than this a waypoint is left out: within it every length,
// square and sum the tracker computes has a float value (a coordinate of
// 1e30 is finite, but the square of a leg to it is not).
constexpr float kFarthest = 1e7f;  // m

bool usable(hv::Vec3 p) {
    return std::abs(p.x) <= kFarthest && std::abs(p.y) <= kFarthest && std::abs(p.z) <= kFarthest;
}

}  // namespace

RouteTracker::RouteTracker(const std::vector<hv::Vec3>& waypoints) {
    float s = 0;
    for (hv::Vec3 p : waypoints) {
        if (!usable(p)) continue;  // NaN included
        if (!m_points.empty()) {
            const float leg = groundDistance(p, m_points.back());
            if (leg < 0.01f) continue;
            s += leg;
        }
        m_points.push_back(p);
        m_cumulative.push_back(s);
    }
}

float RouteTracker::projectOnLeg(std::size_t i, hv::Vec3 p) const {
    hv::Vec3 a = flat(m_points[i]), b = flat(m_points[i + 1]);
    hv::Vec3 ab = b - a;
    float len2 = ab.lengthSquared();
    float t = len2 > 0 ? std::clamp(hv::Vec3::dot(flat(p) - a, ab) / len2, 0.f, 1.f) : 0.f;
    return m_cumulative[i] + t * (m_cumulative[i + 1] - m_cumulative[i]);
}

void RouteTracker::update(hv::Vec3 position, float window) {
    if (empty()) return;
    float lo = m_progress - 2.f, hi = m_progress + window;
    float best = m_progress, bestDist = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        if (m_cumulative[i + 1] < lo || m_cumulative[i] > hi) continue;
        float s = std::clamp(projectOnLeg(i, position), lo, hi);
        float d = groundDistance(pointAt(s), position);
        if (d < bestDist) {
            bestDist = d;
            best = s;
        }
    }
    m_progress = std::clamp(std::max(m_progress, best), 0.f, length());
}

hv::Vec3 RouteTracker::pointAt(float s) const {
    if (m_points.empty()) return {};
    if (m_points.size() == 1) return m_points[0];
    if (!(s > 0)) return m_points[0];  // NaN included: it matches no leg
    if (std::isinf(s)) return m_points.back();
    if (s >= length()) return m_points.back() + directionAt(length()) * (s - length());
    auto it = std::upper_bound(m_cumulative.begin(), m_cumulative.end(), s);
    std::size_t i = std::size_t(it - m_cumulative.begin()) - 1;
    float legLength = m_cumulative[i + 1] - m_cumulative[i];
    float t = legLength > 0 ? (s - m_cumulative[i]) / legLength : 0.f;
    return hv::Vec3::lerp(m_points[i], m_points[i + 1], t);
}

hv::Vec3 RouteTracker::directionAt(float s) const {
    if (empty()) return hv::Vec3::forward();
    std::size_t i = 0;
    while (i + 2 < m_points.size() && m_cumulative[i + 1] <= s) ++i;
    return flat(m_points[i + 1] - m_points[i]).normalized();
}

float RouteTracker::project(hv::Vec3 p) const {
    if (empty()) return 0;
    float best = 0, bestDist = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i + 1 < m_points.size(); ++i) {
        float s = projectOnLeg(i, p);
        float d = groundDistance(pointAt(s), p);
        if (d < bestDist) {
            bestDist = d;
            best = s;
        }
    }
    return best;
}

float RouteTracker::distanceFrom(hv::Vec3 p) const {
    if (m_points.empty()) return 0;
    if (m_points.size() == 1) return groundDistance(p, m_points[0]);
    return groundDistance(pointAt(project(p)), p);
}

float RouteTracker::cornerRadius(std::size_t i, float lookahead) const {
    if (i == 0 || i + 1 >= m_points.size()) return kStraight;
    hv::Vec3 in = flat(m_points[i] - m_points[i - 1]).normalized();
    hv::Vec3 out = flat(m_points[i + 1] - m_points[i]).normalized();
    float turn = std::acos(std::clamp(hv::Vec3::dot(in, out), -1.f, 1.f));  // deflection, radians
    if (turn < 1e-3f) return kStraight;
    // A driver aiming `lookahead` ahead starts turning about that far before
    // the joint and is straight again as far after it: the arc tangent to
    // both legs there. Short legs bound how far that can be.
    float reach = std::min({lookahead, 0.5f * (m_cumulative[i] - m_cumulative[i - 1]),
                            0.5f * (m_cumulative[i + 1] - m_cumulative[i])});
    return std::max(0.5f, reach / std::tan(turn * 0.5f));
}

float RouteTracker::stoppingSpeed(float distance, float decel) {
    return distance > 0 ? std::sqrt(2.f * decel * distance) : 0.f;
}

float RouteTracker::cornerLimit(float lateralAccel, float decel, float lookahead, float cap,
                                float horizon) const {
    float limit = cap;
    for (std::size_t i = 1; i + 1 < m_points.size(); ++i) {
        float ahead = m_cumulative[i] - m_progress;
        if (ahead < -lookahead || ahead > horizon) continue;
        float corner = std::sqrt(lateralAccel * cornerRadius(i, lookahead));
        // The corner speed must be reached where the turn begins.
        float v = std::sqrt(corner * corner + 2.f * decel * std::max(0.f, ahead - lookahead));
        limit = std::min(limit, v);
    }
    return limit;
}
