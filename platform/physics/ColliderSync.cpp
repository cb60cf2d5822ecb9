/*
 * Gives the colliders it is handed a place in Bullet and keeps that place current from step to
 * step. sync() resolves those that are marked or whose parent chain changed, and moves the others
 * that have a Bullet object of their own after their transforms. resolve() picks a mode, detaches
 * the collider from its old place, then adds it to a body's solids or builds it an object. The
 * state lives in the collider's link: the mark, the attached body, the own object and the last
 * pose. resolveBelow() just sets marks, which take effect at the next sync().
 */
#include "platform/physics/ColliderSync.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WorldPose.h"

namespace hv {

void ColliderSync::sync(const std::vector<Collider*>& colliders, bool all) {
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        Collider& c = *colliders[i];
        ColliderLink& link = c.physicsLink();
        // A new parent means a new pose inside the body: rebuild.
        if (!WorldPose::chainUnchanged(c.gameObject(), link.chain)) link.resolveNeeded = true;
        if (all || link.resolveNeeded) {
            resolve(c);
        } else if (link.ownBody && !follow(c)) {
            // Mode and attached body are usually the same as before here, so without the mark
            // resolve() would return early and leave the shape at its old scale.
            link.resolveNeeded = true;
            resolve(c);
        }
    }
}

bool ColliderSync::follow(Collider& c) {
    // Static colliders may be moved through their transform; carried
    // triggers follow their object.
    ColliderLink& link = c.physicsLink();
    WorldPose pose = WorldPose::of(c.gameObject());
    if (!nearlySame(pose.scale, link.lastScale)) return false;
    if (nearlySame(pose.position, link.lastPosition) && nearlySame(pose.rotation, link.lastRotation))
        return true;
    btRigidBody& b = link.ownBody->body();
    b.setWorldTransform(bt::toBt(pose.transformPoint(c.center()), pose.rotation));
    // The transform was set by hand, so the broadphase box is refreshed at once instead of staying
    // at the old place.
    m_bullet.world().updateSingleAabb(&b);
    if (link.ownBody->kind() == PhysicsBody::Kind::Static) m_bullet.wakeNeighbours(&b);
    link.lastPosition = pose.position;
    link.lastRotation = pose.rotation;
    return true;
}

void ColliderSync::detach(Collider& c) {
    ColliderLink& link = c.physicsLink();
    if (Rigidbody* rb = link.attached) {
        BodyLink& body = rb->physicsLink();
        // Without an object of its own the collider was part of the compound, which must be built
        // again without it. This test reads ownBody and so has to run before the reset below.
        if (!link.ownBody) {
            eraseOne(body.solids, &c);
            body.shapeDirty = true;
        }
        eraseOne(body.triggers, &c);
    }
    if (link.ownBody) m_bullet.wakeNeighbours(&link.ownBody->body());
    link.ownBody.reset();
    link.attached = nullptr;
}

void ColliderSync::resolveBelow(GameObject& object) {
    // With traffic coming and going, resolving every collider each time
    // made each car cost as much as all the others.
    for (Collider* c : object.getComponentsInChildren<Collider>(true)) {
        ColliderLink& link = c->physicsLink();
        if (link.world == &m_owner && link.inWorld) link.resolveNeeded = true;
    }
}

// The mode is not stored but read from two pointers: own object and attached body make Carried,
// own object alone Static, attached body alone Part, neither None.
ColliderSync::Mode ColliderSync::currentMode(const Collider& c) {
    const ColliderLink& link = c.physicsLink();
    if (link.ownBody) return link.attached ? Mode::Carried : Mode::Static;
    return link.attached ? Mode::Part : Mode::None;
}

void ColliderSync::resolve(Collider& c) {
    ColliderLink& link = c.physicsLink();
    WorldPose pose = WorldPose::of(c.gameObject(), &link.chain);
    Rigidbody* owner = c.gameObject().getComponentInParent<Rigidbody>();
    Mode want = Mode::Static;
    // A Rigidbody that is out of the world gives None and nothing attached, so its colliders stay
    // out with it instead of becoming static.
    if (owner) want = !owner->inWorld() ? Mode::None : c.isTrigger() ? Mode::Carried : Mode::Part;
    Rigidbody* wantAttached = want == Mode::Part || want == Mode::Carried ? owner : nullptr;
    bool rebuild = link.resolveNeeded;  // shape or flags changed
    link.resolveNeeded = false;
    if (!rebuild && currentMode(c) == want && link.attached == wantAttached) return;

    detach(c);
    link.attached = wantAttached;
    switch (want) {
        case Mode::None: break;
        case Mode::Part: {
            BodyLink& body = owner->physicsLink();
            body.solids.push_back(&c);
            // Keeps the parts in id order, whatever order the colliders were resolved in.
            std::sort(body.solids.begin(), body.solids.end(),
                      [](Collider* a, Collider* b) { return a->physicsId() < b->physicsId(); });
            body.shapeDirty = true;
            break;
        }
        case Mode::Carried:
            owner->physicsLink().triggers.push_back(&c);
            buildOwnBody(c, pose, PhysicsBody::Kind::Trigger);
            break;
        case Mode::Static: buildOwnBody(c, pose, PhysicsBody::Kind::Static); break;
    }
}

void ColliderSync::buildOwnBody(Collider& c, const WorldPose& pose, PhysicsBody::Kind kind) {
    auto body = std::make_unique<PhysicsBody>(m_bullet.world(), kind);
    body->trigger = c.isTrigger();
    body->rigidbody = c.attachedRigidbody();
    btRigidBody& b = body->body();
    int flags = b.getCollisionFlags();
    if (c.isTrigger())
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else
        flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (kind == PhysicsBody::Kind::Trigger) {
        // Moved by us each step; never static, never asleep.
        flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
        b.setActivationState(DISABLE_DEACTIVATION);
    }
    b.setCollisionFlags(flags);
    ColliderShape shape = kind == PhysicsBody::Kind::Static && !c.isTrigger()
                              ? c.createStaticShape(pose.scale)
                              : c.createShape(pose.scale);
    body->setShape(shape, {}, {{c.physicsId(), c.material()}});
    b.setWorldTransform(bt::toBt(pose.transformPoint(c.center()), pose.rotation));
    // Bullet derives a kinematic object's velocity from the difference between these two
    // transforms, so they start out equal.
    b.setInterpolationWorldTransform(b.getWorldTransform());
    body->addToWorld();
    ColliderLink& link = c.physicsLink();
    link.lastPosition = pose.position;
    link.lastRotation = pose.rotation;
    link.lastScale = pose.scale;
    link.ownBody = std::move(body);
}

}  // namespace hv
