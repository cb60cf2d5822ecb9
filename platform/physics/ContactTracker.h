#pragma once
// Turns Bullet's contact manifolds into one begin and one end per pair of
// colliders. Engine-internal, used by PhysicsWorld after each step.
//
// A pair begins when a contact point is closer than kBeginDistance and goes
// on while one is closer than kEndDistance (the gap between the two keeps a
// resting contact from flickering). Manifolds of pairs that Bullet did not
// update this step (both bodies asleep) count as they stand.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "platform/core/Math.h"

class btDispatcher;

namespace hv {

class PhysicsBody;

class ContactTracker {
public:
    static constexpr float kBeginDistance = 0.01f;  // m, like a contact offset
    static constexpr float kEndDistance = 0.03f;

    struct Event {
        enum class Type { Begin, End };
        Type type;
        std::uint32_t a, b;   // collider ids, a < b
        bool trigger;         // either side is a trigger
        Vec3 point;           // deepest point, world
        Vec3 normalTowardsA;  // unit normal pointing from b to a
        float impulse;
    };

    // Whether a pair of Bullet objects can report contacts now.
    using Reportable = std::function<bool(const PhysicsBody&, const PhysicsBody&)>;
    // Whether a pair that was touching must keep its state without being
    // seen: both colliders are still in the world but cannot report now.
    using Frozen = std::function<bool(std::uint32_t a, std::uint32_t b)>;

    // Compares this step's manifolds with the pairs touching so far; returns
    // the events in a fixed order (ends first, then begins, each by ids).
    std::vector<Event> update(btDispatcher& dispatcher, const Reportable& reportable, const Frozen& frozen);

    // Pairs touching now (tests and diagnostics).
    std::size_t touchingCount() const { return m_touching.size(); }
    void clear() { m_touching.clear(); }

private:
    using Key = std::pair<std::uint32_t, std::uint32_t>;
    struct Seen {
        float minDistance = 1e30f;
        bool trigger = false;
        Vec3 point;
        Vec3 normalTowardsA;
        float impulse = 0;
    };
    struct Pair {
        bool trigger = false;
    };
    // One contact point closer than kEndDistance, as met this step.
    struct Point {
        Key key;
        std::uint32_t order;  // among this step's points
        float distance;
        bool trigger;
        Vec3 point;
        Vec3 normalTowardsA;
        float impulse;
    };
    // update() in its three steps: this step's contact points closer than
    // kEndDistance, merged into one record per pair, compared with the pairs
    // touching so far.
    void gatherPoints(btDispatcher& dispatcher, const Reportable& reportable);
    void mergePoints();
    std::vector<Event> compareWithTouching(const Frozen& frozen);

    std::map<Key, Pair> m_touching;
    // Scratch kept from step to step, so that a step allocates nothing: the
    // points met, then the pairs they make, sorted by key.
    std::vector<Point> m_points;
    std::vector<std::pair<Key, Seen>> m_seen;
};

}  // namespace hv
