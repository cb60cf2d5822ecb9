#include "platform/physics/BulletWorld.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/physics/PhysicsBody.h"

namespace hv {
namespace {

// The solver's early stop: the largest change, squared, that a sweep of
// every contact may make to one contact's velocity and still be the last.
constexpr float kSolverResidual = 3e-4f;  // (m/s)^2, about 1.7 cm/s

bool isDynamic(const PhysicsBody& b) { return !b.body().isStaticOrKinematicObject(); }

// Friction and bounce combine by their mean, rolling resistance by the
// larger: a rough surface resists rolling on a smooth one too. The parts are
// looked up by child index.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    auto* b0 = BulletWorld::recordOf(w0->getCollisionObject());
    auto* b1 = BulletWorld::recordOf(w1->getCollisionObject());
    PhysicsMaterial m0, m1;
    if (b0)
        if (auto* p = b0->part(index0)) m0 = p->material;
    if (b1)
        if (auto* p = b1->part(index1)) m1 = p->material;
    cp.m_combinedFriction = 0.5f * (m0.friction + m1.friction);
    cp.m_combinedRestitution = 0.5f * (m0.bounciness + m1.bounciness);
    float rolling = std::max(m0.rollingFriction, m1.rollingFriction);
    if (rolling > 0) {
        // Bullet's solver caps a contact's rolling impulse at the coefficient
        // itself, whatever the load, so a heavy log would roll where a light
        // one holds. Scaled by the weight per step of the lighter moving
        // body, the cap becomes coefficient x load, as it should be.
        float mass = 0;
        for (const btCollisionObjectWrapper* w : {w0, w1}) {
            const btRigidBody* b = btRigidBody::upcast(w->getCollisionObject());
            if (b && b->getInvMass() > 0) {
                float m = 1.f / float(b->getInvMass());
                mass = mass > 0 ? std::min(mass, m) : m;
            }
        }
        rolling *= std::max(1.f, mass * 9.81f * Time::kFixedStep);
    }
    cp.m_combinedRollingFriction = rolling;
    cp.m_combinedSpinningFriction = rolling;
    return true;
}

}  // namespace

bool PhysicsPairFilter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    auto* a = BulletWorld::recordOf(static_cast<btCollisionObject*>(p0->m_clientObject));
    auto* b = BulletWorld::recordOf(static_cast<btCollisionObject*>(p1->m_clientObject));
    if (!a || !b) return true;
    if (a->rigidbody && a->rigidbody == b->rigidbody) return false;
    return !(a->kind() == PhysicsBody::Kind::Static && b->kind() == PhysicsBody::Kind::Static);
}

bool PhysicsDispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
    if (!btCollisionDispatcher::needsCollision(a, b)) return false;
    auto* ra = BulletWorld::recordOf(a);
    auto* rb = BulletWorld::recordOf(b);
    return !ra || !rb || BulletWorld::reportable(*ra, *rb);
}

const PhysicsBody* BulletWorld::recordOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysicsBody*>(o->getUserPointer()) : nullptr;
}

bool BulletWorld::reportable(const PhysicsBody& a, const PhysicsBody& b) {
    return a.trigger || b.trigger || isDynamic(a) || isDynamic(b);
}

btDefaultCollisionConstructionInfo BulletWorld::pools() {
    // Bullet's default pools hold 4096 contact manifolds and as many pair
    // algorithms, 4 MB written through when the world is made; a level
    // touches a few hundred at most, and Bullet allocates past a full pool.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

BulletWorld::BulletWorld() {
    // Several contact points from the first touch of a flat face: with
    // one, a crate landing flat on a mesh floor pivots on it and tips.
    m_config.setConvexConvexMultipointIterations(3, 3);
    m_broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&m_filter);
    // Static objects keep their boxes; the ones we move are updated by hand.
    m_world.setForceUpdateAllAabbs(false);
    gContactAddedCallback = &combineMaterials;
    // Two friction directions, kept from step to step: with one, a stack
    // of light crates creeps off a truck's bed under plain acceleration.
    m_world.getSolverInfo().m_solverMode |=
        SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    // Iterations stop early once a sweep changed no contact's velocity
    // by more than kSolverResidual allows: cargo resting on a moving bed
    // settles in a few sweeps, and only bumps, braking and crashes use
    // all ten.
    m_world.getSolverInfo().m_leastSquaresResidualThreshold = kSolverResidual;
}

void BulletWorld::wakeNeighbours(const btCollisionObject* body) {
    btDispatcher* d = m_world.getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == body) other = m->getBody1();
        if (m->getBody1() == body) other = m->getBody0();
        if (other && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

}  // namespace hv
