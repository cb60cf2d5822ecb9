#include "platform/physics/ContactTracker.h"

#include <btBulletDynamicsCommon.h>

#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsBody.h"

namespace hv {

std::vector<ContactTracker::Event> ContactTracker::update(btDispatcher& dispatcher,
                                                          const Reportable& reportable,
                                                          const Frozen& frozen) {
    m_seen.clear();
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
            const PhysicsBody::Part* p0 = b0->part(pt.m_index0);
            const PhysicsBody::Part* p1 = b1->part(pt.m_index1);
            if (!p0 || !p1 || p0->colliderId == p1->colliderId) continue;
            bool swap = p0->colliderId > p1->colliderId;
            Key key = swap ? Key{p1->colliderId, p0->colliderId} : Key{p0->colliderId, p1->colliderId};
            Seen& s = m_seen[key];
            s.trigger = b0->trigger || b1->trigger;
            s.impulse += float(pt.getAppliedImpulse());
            if (distance < s.minDistance) {
                s.minDistance = distance;
                s.point = bt::toHv((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
                // Bullet's normal points from body 1 to body 0.
                Vec3 n = bt::toHv(pt.m_normalWorldOnB);
                s.normalTowardsA = swap ? -n : n;
            }
        }
    }

    std::vector<Event> ends, begins;
    for (auto it = m_touching.begin(); it != m_touching.end();) {
        auto seen = m_seen.find(it->first);
        bool still = seen != m_seen.end() && seen->second.minDistance <= kEndDistance;
        if (still || frozen(it->first.first, it->first.second)) {
            ++it;
            continue;
        }
        ends.push_back({Event::Type::End, it->first.first, it->first.second, it->second.trigger, {}, {}, 0});
        it = m_touching.erase(it);
    }
    for (auto& [key, s] : m_seen) {
        if (s.minDistance > kBeginDistance || m_touching.count(key)) continue;
        m_touching[key] = Pair{s.trigger};
        begins.push_back(
            {Event::Type::Begin, key.first, key.second, s.trigger, s.point, s.normalTowardsA, s.impulse});
    }
    ends.insert(ends.end(), begins.begin(), begins.end());
    return ends;
}

}  // namespace hv
