#pragma once
// The Bullet objects behind one PhysicsWorld, set up the way the game's
// physics needs them: several contact points from the first touch, two
// friction directions kept from step to step, an early stop of the solver,
// surfaces combined by their materials, and no pairs or narrow phase for
// objects that can neither push nor report each other. Engine-internal.
#include <btBulletDynamicsCommon.h>

#include "platform/physics/PhysicsBroadphase.h"

namespace hv {

class PhysicsBody;

// Pairs that can never matter are not even kept: parts of one body, and two
// static colliders.
class PhysicsPairFilter : public btOverlapFilterCallback {
public:
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Skips the narrow phase for pairs that can neither push nor report (a
// kinematic truck on the static road); their manifolds stand still.
class PhysicsDispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

class BulletWorld {
public:
    BulletWorld();
    BulletWorld(const BulletWorld&) = delete;
    BulletWorld& operator=(const BulletWorld&) = delete;

    btDiscreteDynamicsWorld& world() { return m_world; }
    btCollisionDispatcher& dispatcher() { return m_dispatcher; }

    // The component record a Bullet object stands for (nullptr for Bullet's own).
    static const PhysicsBody* recordOf(const btCollisionObject* o);
    // Contacts matter when something moves by physics, or a trigger is involved.
    static bool reportable(const PhysicsBody& a, const PhysicsBody& b);

    // Wakes the dynamic bodies touching `body`: after its shape or pose
    // changed under them, sleeping neighbours must look again.
    void wakeNeighbours(const btCollisionObject* body);

private:
    static btDefaultCollisionConstructionInfo pools();

    btDefaultCollisionConfiguration m_config{pools()};
    PhysicsDispatcher m_dispatcher{&m_config};
    PhysicsBroadphase m_broadphase;
    btSequentialImpulseConstraintSolver m_solver;
    btDiscreteDynamicsWorld m_world{&m_dispatcher, &m_broadphase, &m_solver, &m_config};
    PhysicsPairFilter m_filter;
};

}  // namespace hv
