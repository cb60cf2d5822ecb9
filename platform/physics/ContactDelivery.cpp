/*
 * Turns the pair events of a step into calls on components. afterStep() has the tracker compute
 * the full list of events first and then delivers them one by one, so callbacks run after the
 * tracker has finished with its own tables. Both sides of a pair are told, the collider with the
 * lower id first. Events carry ids, which are looked up again between calls because a callback may
 * destroy a collider.
 */
#include "platform/physics/ContactDelivery.h"

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/Rigidbody.h"

namespace hv {
namespace {

using Event = ContactTracker::Event;

template <class Fn>
void forEachReceiver(Collider& c, Fn fn) {
    // When the collider sits on a child of its body's object, both objects receive; when it sits
    // on the body's own object, the second slot stays empty so that nothing is called twice.
    GameObject* objects[2] = {&c.gameObject(), nullptr};
    if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
        objects[1] = &rb->gameObject();
    for (GameObject* o : objects) {
        if (!o) continue;
        // The pointers are copied first so that a callback that changes the component list does
        // not disturb the walk.
        std::vector<Component*> receivers;
        for (auto& comp : o->components()) receivers.push_back(comp.get());
        for (Component* comp : receivers)
            if (comp->isActiveAndEnabled()) fn(*comp);
    }
}

}  // namespace

Collider* ContactDelivery::lookup(std::uint32_t id) const {
    auto it = m_alive.find(id);
    return it == m_alive.end() ? nullptr : it->second;
}

const PhysicsBody* ContactDelivery::bodyOf(std::uint32_t id) const {
    Collider* c = lookup(id);
    if (!c || !c->inWorld()) return nullptr;
    const ColliderLink& link = c->physicsLink();
    if (link.ownBody) return link.ownBody.get();
    if (link.attached && link.attached->physicsLink().body) return link.attached->physicsLink().body.get();
    return nullptr;
}

void ContactDelivery::afterStep(btDispatcher& dispatcher) {
    auto frozen = [this](std::uint32_t a, std::uint32_t b) {
        const PhysicsBody* ba = bodyOf(a);
        const PhysicsBody* bb = bodyOf(b);
        // A pair is held only while both colliders have a Bullet object. Once one has left the
        // world this gives false and the pair ends.
        return ba && bb && !BulletWorld::reportable(*ba, *bb);
    };
    auto events = m_tracker.update(dispatcher, &BulletWorld::reportable, frozen);
    for (const auto& e : events) deliver(e);
}

void ContactDelivery::deliver(const Event& e) {
    if (e.trigger)
        deliverTrigger(e);
    else if (e.type == Event::Type::Begin)  // no hook for the end of a collision
        deliverCollision(e);
}

void ContactDelivery::deliverTrigger(const Event& e) {
    for (int side = 0; side < 2; ++side) {
        Collider* self = lookup(side == 0 ? e.a : e.b);
        Collider* other = lookup(side == 0 ? e.b : e.a);
        if (!self || !other) return;
        forEachReceiver(*self, [&](Component& comp) {
            // Looked up again: an earlier receiver may have destroyed it.
            Collider* o = lookup(side == 0 ? e.b : e.a);
            if (!o) return;
            if (e.type == Event::Type::Begin)
                comp.onTriggerEnter(*o);
            else
                comp.onTriggerExit(*o);
        });
    }
}

void ContactDelivery::deliverCollision(const Event& e) {
    for (int side = 0; side < 2; ++side) {
        std::uint32_t selfId = side == 0 ? e.a : e.b, otherId = side == 0 ? e.b : e.a;
        Collider* self = lookup(selfId);
        Collider* other = lookup(otherId);
        if (!self || !other) return;
        Collision hit;
        hit.collider = other;
        hit.gameObject = &other->gameObject();
        hit.rigidbody = other->attachedRigidbody();
        hit.thisCollider = self;
        hit.point = e.point;
        // The event's normal points from b to a, which already is "from the other towards this
        // one" for side 0; side 1 needs it reversed.
        hit.normal = side == 0 ? e.normalTowardsA : -e.normalTowardsA;
        // Speeds from before the step: the solver has already stopped the impact.
        Vec3 vSelf =
            self->attachedRigidbody() ? self->attachedRigidbody()->pointVelocityBeforeStep(e.point) : Vec3{};
        Vec3 vOther = hit.rigidbody ? hit.rigidbody->pointVelocityBeforeStep(e.point) : Vec3{};
        // A side without a Rigidbody counts as at rest. A body falling at (0, -5, 0) onto static
        // ground gets (0, -5, 0), and the ground's receivers get (0, 5, 0).
        hit.relativeVelocity = vSelf - vOther;
        hit.impulse = e.impulse;
        forEachReceiver(*self, [&](Component& comp) {
            // The hit holds plain pointers to both colliders, so both must still exist before it
            // is handed on.
            if (!lookup(otherId) || !lookup(selfId)) return;
            comp.onCollisionEnter(hit);
        });
    }
}

}  // namespace hv
