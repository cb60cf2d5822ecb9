#pragma once
// After each step: turns Bullet's contacts into one begin and one end per
// pair (ContactTracker) and delivers them to the components of each
// collider's object and, if different, of its body's object:
// onTriggerEnter/Exit and onCollisionEnter. Colliders are looked up by id
// again before each call, so a receiver may disable or destroy anything.
// Engine-internal, used by PhysicsWorld.
#include <cstdint>
#include <map>

#include "platform/physics/ContactTracker.h"

class btDispatcher;

namespace hv {

class Collider;
class PhysicsBody;

class ContactDelivery {
public:
    using Colliders = std::map<std::uint32_t, Collider*>;
    // `alive`: every collider that knows the world, by id; it outlives this.
    explicit ContactDelivery(const Colliders& alive) : m_alive(alive) {}

    void afterStep(btDispatcher& dispatcher);
    // The collider of an id, nullptr once it is destroyed.
    Collider* lookup(std::uint32_t id) const;

private:
    // The Bullet object of a collider in the world: its own, or its body's.
    const PhysicsBody* bodyOf(std::uint32_t id) const;
    void deliver(const ContactTracker::Event& e);
    void deliverTrigger(const ContactTracker::Event& e);
    void deliverCollision(const ContactTracker::Event& e);

    const Colliders& m_alive;
    ContactTracker m_tracker;
};

}  // namespace hv
