/*
 * Reduces Bullet's contact points to begin and end events per pair of colliders. gatherPoints()
 * lists the points that are close enough, mergePoints() sorts them and folds them into one record
 * per pair, and compareWithTouching() sets those records against the pairs remembered from earlier
 * steps. The three must run in this order: the comparison finds pairs by binary search and relies
 * on the sorting done before it.
 */
#include "platform/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsBody.h"

namespace hv {

std::vector<ContactTracker::Event> ContactTracker::update(btDispatcher& dispatcher,
                                                          const Reportable& reportable,
                                                          const Frozen& frozen) {
    gatherPoints(dispatcher, reportable);
    mergePoints();
    return compareWithTouching(frozen);
}

void ContactTracker::gatherPoints(btDispatcher& dispatcher, const Reportable& reportable) {
    m_points.clear();
    int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        int points = manifold->getNumContacts();
        if (points == 0) continue;
        auto* b0 = static_cast<const PhysicsBody*>(manifold->getBody0()->getUserPointer());
        auto* b1 = static_cast<const PhysicsBody*>(manifold->getBody1()->getUserPointer());
        if (!b0 || !b1 || !reportable(*b0, *b1)) continue;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = manifold->getContactPoint(p);
            float distance = float(pt.getDistance());
            if (distance > kEndDistance) continue;
            // The contact's index picks the part of the body that was hit, so a compound reports
            // the single collider and not the whole body.
            const PhysicsBody::Part* p0 = b0->part(pt.m_index0);
            const PhysicsBody::Part* p1 = b1->part(pt.m_index1);
            if (!p0 || !p1 || p0->colliderId == p1->colliderId) continue;
            // The lower id comes first, so a pair has one key whichever way round Bullet holds it.
            // With part 9 on body 0 and part 4 on body 1 the key is (4, 9), and the normal is
            // turned to point towards 4.
            bool swap = p0->colliderId > p1->colliderId;
            Key key = swap ? Key{p1->colliderId, p0->colliderId} : Key{p0->colliderId, p1->colliderId};
            // Bullet's normal points from body 1 to body 0.
            Vec3 n = bt::toHv(pt.m_normalWorldOnB);
            m_points.push_back({key, std::uint32_t(m_points.size()), distance, b0->trigger || b1->trigger,
                                bt::toHv((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f),
                                swap ? -n : n, float(pt.getAppliedImpulse())});
        }
    }
}

void ContactTracker::mergePoints() {
    // Pairs in key order, each point counted in the order it was met: the
    // impulses add up and the deepest point wins as they always have.
    std::sort(m_points.begin(), m_points.end(), [](const Point& a, const Point& b) {
        // std::sort does not keep equal elements in order, so the order number decides within a
        // pair.
        return a.key != b.key ? a.key < b.key : a.order < b.order;
    });
    m_seen.clear();
    for (const Point& p : m_points) {
        if (m_seen.empty() || m_seen.back().first != p.key) m_seen.emplace_back(p.key, Seen{});
        Seen& s = m_seen.back().second;
        s.trigger = p.trigger;
        s.impulse += p.impulse;
        // The strict comparison keeps the earlier of two equally deep points. Points at -0.01 and
        // 0.005 with impulses 2 and 1 give the first one's place and normal, and impulse 3.
        if (p.distance < s.minDistance) {
            s.minDistance = p.distance;
            s.point = p.point;
            s.normalTowardsA = p.normalTowardsA;
        }
    }
}

std::vector<ContactTracker::Event> ContactTracker::compareWithTouching(const Frozen& frozen) {
    auto findSeen = [this](const Key& key) -> const Seen* {
        auto it = std::lower_bound(m_seen.begin(), m_seen.end(), key,
                                   [](const auto& entry, const Key& k) { return entry.first < k; });
        return it != m_seen.end() && it->first == key ? &it->second : nullptr;
    };
    std::vector<Event> ends, begins;
    for (auto it = m_touching.begin(); it != m_touching.end();) {
        const Seen* seen = findSeen(it->first);
        bool still = seen && seen->minDistance <= kEndDistance;
        if (still || frozen(it->first.first, it->first.second)) {
            ++it;
            continue;
        }
        ends.push_back({Event::Type::End, it->first.first, it->first.second, it->second.trigger, {}, {}, 0});
        it = m_touching.erase(it);
    }
    for (auto& [key, s] : m_seen) {
        // A pair at 0.02 m lies between the two limits: it goes on if it was already touching but
        // does not begin. At 0.009 m it begins, and beyond 0.03 m it ends unless frozen.
        if (s.minDistance > kBeginDistance || m_touching.count(key)) continue;
        m_touching[key] = Pair{s.trigger};
        begins.push_back(
            {Event::Type::Begin, key.first, key.second, s.trigger, s.point, s.normalTowardsA, s.impulse});
    }
    // Both lists were filled from sequences sorted by key, so joining them keeps each sorted by
    // ids.
    ends.insert(ends.end(), begins.begin(), begins.end());
    return ends;
}

}  // namespace hv
