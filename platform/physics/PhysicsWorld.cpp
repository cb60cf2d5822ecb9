/*
 * Runs the scene's physics step, answers ray casts, and keeps the register of colliders, bodies
 * and wheels. Registration calls mostly set flags and edit lists; the next fixedStep turns them
 * into Bullet state, steps, copies the results back and delivers contacts last. A component can be
 * known to the world, in it, or both: the remove calls only take it out, while the forget calls
 * also drop the world's pointer to it. The state lives partly in Impl's lists and partly in the
 * link each component carries, and the two must change together.
 */
#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <map>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BodySync.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ColliderSync.h"
#include "platform/physics/ContactDelivery.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelRig.h"
#include "platform/physics/WorldPose.h"

namespace hv {

// The world's parts and the components it knows. Each step runs the phases
// in order: colliders, bodies and wheels into Bullet (ColliderSync,
// BodySync), Bullet's step, poses back (BodySync), contacts out
// (ContactDelivery).
struct PhysicsWorld::Impl {
    // Members are built in this order and destroyed in reverse. The Bullet world comes first
    // because colliderSync and bodySync hold on to it, and alive comes before contacts for the
    // same reason.
    BulletWorld bullet;
    ColliderSync colliderSync;
    BodySync bodySync{bullet};
    std::map<std::uint32_t, Collider*> alive;  // every collider that knows this world
    ContactDelivery contacts{alive};

    // These three lists hold what takes part in a step. The alive lists below also hold disabled
    // components, which still carry a pointer to this world.
    std::vector<Collider*> colliders;  // in the world, order of registration
    std::vector<Rigidbody*> bodies;
    std::vector<WheelCollider*> wheels;
    std::vector<Rigidbody*> aliveBodies;
    std::vector<WheelCollider*> aliveWheels;
    bool resolveAll = true;
    // Shared by colliders and bodies. It starts at 1, so the 0 in a fresh link never matches a
    // registered component.
    std::uint32_t nextId = 1;
    std::uint64_t steps = 0;

    explicit Impl(PhysicsWorld& owner) : colliderSync(owner, bullet) {
        bullet.world().setGravity(bt::toBt(bodySync.gravity()));
    }

    void syncColliders() {
        colliderSync.sync(colliders, resolveAll);
        resolveAll = false;
    }

    // Components that outlive the world (survivors of a scene load) drop
    // their Bullet objects now and join the next scene's world on their own.
    void detachEverything();
};

// Walks the alive lists, not the in-world ones, because a disabled component would otherwise keep
// a dangling world pointer. Clearing inWorld and world lets the add calls of another world accept
// the component as new.
void PhysicsWorld::Impl::detachEverything() {
    for (auto& [id, c] : alive) {
        ColliderLink& link = c->physicsLink();
        link.ownBody.reset();
        link.attached = nullptr;
        link.inWorld = false;
        link.world = nullptr;
    }
    for (WheelCollider* w : aliveWheels) {
        WheelLink& link = w->physicsLink();
        link.attached = nullptr;
        link.inWorld = false;
        link.world = nullptr;
    }
    for (Rigidbody* rb : aliveBodies) {
        BodyLink& link = rb->physicsLink();
        link.rig.reset();
        link.body.reset();
        link.solids.clear();
        link.triggers.clear();
        link.wheels.clear();
        link.inWorld = false;
        link.world = nullptr;
    }
    alive.clear();
    aliveBodies.clear();
    aliveWheels.clear();
    colliders.clear();
    bodies.clear();
    wheels.clear();
}

PhysicsWorld::PhysicsWorld() : m(std::make_unique<Impl>(*this)) {}

// Must run while Impl is whole: each PhysicsBody takes itself out of the Bullet world as it dies,
// so that world has to outlive them.
PhysicsWorld::~PhysicsWorld() { m->detachEverything(); }

Vec3 PhysicsWorld::gravity() const { return m->bodySync.gravity(); }

void PhysicsWorld::setGravity(Vec3 g) {
    m->bodySync.setGravity(g);
    m->bullet.world().setGravity(bt::toBt(g));
    for (Rigidbody* rb : m->bodies)
        if (rb->physicsLink().body) m->bodySync.applyGravity(*rb);
}

std::uint64_t PhysicsWorld::stepCount() const { return m->steps; }
int PhysicsWorld::objectCount() const { return m->bullet.world().getNumCollisionObjects(); }
btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return m->bullet.world(); }

void PhysicsWorld::fixedStep(Scene&, float dt) {
    m->syncColliders();
    m->bodySync.sync(m->bodies);
    m->bodySync.syncWheels(m->wheels, m->bodies);
    // Wheel inputs go in after the sync, which may have changed bodies and wheels, and before
    // Bullet moves anything. The velocities are saved here because the solver overwrites them on
    // impact. link.body needs no test: a body in this list got one in addRigidbody and loses it
    // only on leaving.
    for (Rigidbody* rb : m->bodies) {
        BodyLink& link = rb->physicsLink();
        if (link.rig) link.rig->applyInputs(dt);
        const btRigidBody& b = link.body->body();
        link.stepStartLinear = bt::toHv(b.getLinearVelocity());
        link.stepStartAngular = bt::toHv(b.getAngularVelocity());
    }
    // Exactly one Bullet step of dt: the engine owns the fixed rate.
    m->bullet.world().stepSimulation(dt, 0, dt);
    ++m->steps;
    m->bodySync.writeBack(m->bodies);
    for (Rigidbody* rb : m->bodies)
        if (rb->physicsLink().rig) rb->physicsLink().rig->readBack(dt);
    // Comes last, so receivers see the new poses and may add or remove components without
    // disturbing the loops above.
    m->contacts.afterStep(m->bullet.dispatcher());
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                bool hitTriggers, bool staticOnly) {
    Vec3 dir = direction.normalized();
    // A direction of zero length or a distance of zero or less gives no hit, so Bullet never gets
    // an empty ray.
    if (dir.lengthSquared() == 0 || maxDistance <= 0) return std::nullopt;
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        bool triggers = false;
        bool fixedOnly = false;
        int part = -1;  // child of a compound that was hit
        // Filtering happens before the shapes are tested, so a skipped trigger or moving body
        // cannot hide what lies behind it.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            if (fixedOnly) {
                // Triggers carried by a body have rigidbody set too, so staticOnly skips them even
                // when triggers were asked for.
                const PhysicsBody* rec = BulletWorld::recordOf(o);
                if (rec && rec->rigidbody) return false;
            }
            return triggers || o->hasContactResponse();
        }
        // The part has to be noted before the base call, which moves m_closestHitFraction to this
        // hit. Without shape info it is -1, which PhysicsBody::part still resolves when there is a
        // single part.
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            // Bullet names the compound's child in the triangle index.
            if (r.m_hitFraction <= m_closestHitFraction)
                part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    };
    btVector3 from = bt::toBt(origin), to = bt::toBt(origin + dir * maxDistance);
    Callback cb(from, to);
    cb.triggers = hitTriggers;
    cb.fixedOnly = staticOnly;
    // Bullet's default ray test against convex shapes drifts by decimetres
    // on large boxes (a 2 km ground); the GJK cast is exact.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    m->bullet.world().rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.point = bt::toHv(cb.m_hitPointWorld);
    hit.normal = bt::toHv(cb.m_hitNormalWorld).normalized();
    // The ray is maxDistance long, so the fraction scales straight to metres: 0.25 of a 50 m ray
    // is 12.5 m.
    hit.distance = float(cb.m_closestHitFraction) * maxDistance;
    if (auto* rec = BulletWorld::recordOf(cb.m_collisionObject)) {
        hit.rigidbody = rec->rigidbody;
        // The collider is found through its id, not a stored pointer, and stays null if the part
        // index is out of range.
        if (const PhysicsBody::Part* p = rec->part(cb.part)) hit.collider = m->contacts.lookup(p->colliderId);
    }
    return hit;
}

void PhysicsWorld::teleport(GameObject& object, Vec3 position) {
    teleport(object, position, object.transform().rotation());
}

void PhysicsWorld::teleport(GameObject& object, Vec3 position, Quat rotation) {
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
    // The object has already moved, so each pose read here includes the move and the bodies keep
    // their places relative to it.
    for (Rigidbody* rb : object.getComponentsInChildren<Rigidbody>()) {
        WorldPose pose = WorldPose::of(rb->gameObject());
        rb->teleport(pose.position, pose.rotation);
    }
}

// --- registration ------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    ColliderLink& link = c.physicsLink();
    // The id is given once per world. A collider disabled and enabled again keeps its id, but goes
    // to the end of the step order.
    if (link.world != this) {
        link.world = this;
        link.id = m->nextId++;
        m->alive[link.id] = &c;
    }
    if (link.inWorld) return;
    link.inWorld = true;
    link.resolveNeeded = true;
    link.chain.clear();
    m->colliders.push_back(&c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    ColliderLink& link = c.physicsLink();
    if (!link.inWorld) return;
    link.inWorld = false;
    m->colliderSync.detach(c);
    eraseOne(m->colliders, &c);
}

void PhysicsWorld::forgetCollider(Collider& c) {
    // Leaves the world first, while the id is still registered; once the id is erased, events can
    // no longer find the collider.
    removeCollider(c);
    m->alive.erase(c.physicsLink().id);
    c.physicsLink().world = nullptr;
}

void PhysicsWorld::colliderChanged(Collider& c) { c.physicsLink().resolveNeeded = true; }

void PhysicsWorld::addRigidbody(Rigidbody& rb) {
    BodyLink& link = rb.physicsLink();
    if (link.world != this) {
        link.world = this;
        link.id = m->nextId++;
        m->aliveBodies.push_back(&rb);
    }
    if (link.inWorld) return;
    link.inWorld = true;
    // The body has only its placeholder shape and is not yet in the Bullet world; shapeDirty asks
    // the next sync to build the rest.
    link.body = std::make_unique<PhysicsBody>(m->bullet.world(), PhysicsBody::Kind::Rigid);
    link.body->rigidbody = &rb;
    rb.bodyCreated();
    // Mass from the start, so that an impulse before the first step counts;
    // the shape's inertia comes with the first step.
    m->bodySync.applyMass(rb);
    link.shapeDirty = true;
    m->bodies.push_back(&rb);
    // Colliders below it now belong to it.
    m->colliderSync.resolveBelow(rb.gameObject());
}

void PhysicsWorld::removeRigidbody(Rigidbody& rb) {
    BodyLink& link = rb.physicsLink();
    if (!link.inWorld) return;
    // Called while the Bullet body still exists, so the component can still read from it.
    rb.bodyLeaving();
    link.inWorld = false;
    // Loops over copies, so that detach may edit the link's own lists.
    for (Collider* c : std::vector<Collider*>(link.solids)) m->colliderSync.detach(*c);
    for (Collider* c : std::vector<Collider*>(link.triggers)) m->colliderSync.detach(*c);
    link.rig.reset();
    // The wheels stay registered and are marked to be resolved again, since another body further
    // up may take them.
    for (WheelCollider* w : link.wheels) {
        WheelLink& wheel = w->physicsLink();
        wheel.attached = nullptr;
        wheel.index = -1;
        wheel.resolveNeeded = true;
    }
    link.wheels.clear();
    // Has to come before the reset: sleeping bodies that rested on this one would otherwise stay
    // hanging in the air, and its contacts are gone once it is destroyed.
    if (link.body && link.body->inWorld()) m->bullet.wakeNeighbours(&link.body->body());
    link.body.reset();
    m->bodySync.forget(rb);
    eraseOne(m->bodies, &rb);
    // Its colliders go to the next body up, or become static.
    m->colliderSync.resolveBelow(rb.gameObject());
}

void PhysicsWorld::forgetRigidbody(Rigidbody& rb) {
    removeRigidbody(rb);
    eraseOne(m->aliveBodies, &rb);
    rb.physicsLink().world = nullptr;
}

void PhysicsWorld::rigidbodyShapeChanged(Rigidbody& rb) { rb.physicsLink().shapeDirty = true; }

void PhysicsWorld::rigidbodyMotionChanged(Rigidbody& rb) {
    BodyLink& link = rb.physicsLink();
    if (!link.body || !link.body->inWorld() || link.shapeDirty) return;  // applied when built
    m->bodySync.applyMass(rb);
    m->bodySync.applyGravity(rb);
    if (!rb.isKinematic()) m->bullet.wakeNeighbours(&link.body->body());
}

void PhysicsWorld::rigidbodyMassChanged(Rigidbody& rb, float oldMass) {
    // For an unchanged shape, inertia grows in proportion to mass, so it is scaled without a
    // rebuild: 1000 to 1500 kg multiplies it by 1.5. An old mass of 0 has no ratio and is skipped.
    if (oldMass > 0) m->bodySync.scaleInertia(rb, rb.mass() / oldMass);
    rigidbodyMotionChanged(rb);
}

void PhysicsWorld::addWheel(WheelCollider& w) {
    WheelLink& link = w.physicsLink();
    // Wheels are registered like colliders but get no id, as no event refers to them by one.
    if (link.world != this) {
        link.world = this;
        m->aliveWheels.push_back(&w);
    }
    if (link.inWorld) return;
    link.inWorld = true;
    link.resolveNeeded = true;
    m->wheels.push_back(&w);
}

void PhysicsWorld::removeWheel(WheelCollider& w) {
    WheelLink& link = w.physicsLink();
    if (!link.inWorld) return;
    link.inWorld = false;
    if (Rigidbody* rb = link.attached) {
        // The vehicle points at its wheels: it goes now and is rebuilt
        // without this one before the next step.
        BodyLink& body = rb->physicsLink();
        body.rig.reset();
        eraseOne(body.wheels, &w);
        body.wheelsDirty = true;
        link.attached = nullptr;
    }
    link.index = -1;
    // No later step updates a removed wheel, so a stale ground contact would otherwise stay
    // readable.
    link.grounded = false;
    eraseOne(m->wheels, &w);
}

void PhysicsWorld::forgetWheel(WheelCollider& w) {
    removeWheel(w);
    eraseOne(m->aliveWheels, &w);
    w.physicsLink().world = nullptr;
}

void PhysicsWorld::wheelChanged(WheelCollider& w) {
    // A wheel with no body yet has no vehicle to rebuild; it is picked up when it is resolved.
    if (Rigidbody* rb = w.physicsLink().attached) rb->physicsLink().wheelsDirty = true;
}

}  // namespace hv
