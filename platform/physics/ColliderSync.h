#pragma once
// Brings colliders into Bullet before a step, by the ownership rule of
// Collider.h: a solid collider under a Rigidbody becomes a part of that
// body's compound (BodySync builds it), a trigger under one gets an
// overlap-only object that follows it, and one with no Rigidbody above it a
// static object that may be moved through its transform. Engine-internal,
// used by PhysicsWorld.
#include <vector>

#include "platform/physics/PhysicsBody.h"

namespace hv {

class BulletWorld;
class GameObject;
class PhysicsWorld;
struct WorldPose;

class ColliderSync {
public:
    ColliderSync(PhysicsWorld& owner, BulletWorld& bullet) : m_owner(owner), m_bullet(bullet) {}

    // Before a step: resolves the colliders that are new, changed or moved
    // to another parent (every one when `all`), and moves static colliders
    // and carried triggers after their transforms. In order of registration.
    void sync(const std::vector<Collider*>& colliders, bool all);
    // Takes the collider out of its body or drops its own Bullet object.
    void detach(Collider& c);
    // A body joining or leaving changes the owner of the colliders in its
    // object and below only: those are resolved again before the next step.
    void resolveBelow(GameObject& object);

private:
    enum class Mode { None, Part, Carried, Static };

    static Mode currentMode(const Collider& c);
    void resolve(Collider& c);
    void buildOwnBody(Collider& c, const WorldPose& pose, PhysicsBody::Kind kind);
    // Moves a static collider or carried trigger to its transform; false
    // when its scale changed, which needs a new shape.
    bool follow(Collider& c);

    PhysicsWorld& m_owner;
    BulletWorld& m_bullet;
};

}  // namespace hv
