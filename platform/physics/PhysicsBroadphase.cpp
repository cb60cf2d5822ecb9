#include "platform/physics/PhysicsBroadphase.h"

#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace hv {
namespace {

// How far a passive object's tree box reaches ahead of it, in halves of its
// size along each axis it moves on.
constexpr btScalar kPassivePrediction = 1;

// Adds a pair for each leaf met, as Bullet's own tree collider does, but
// only where the proxies' leaves in the main trees overlap: a box in the
// active tree may be a step older than the main one.
struct PairMaker : btDbvt::ICollide {
    explicit PairMaker(btDbvtBroadphase& bp) : broadphase(bp) {}
    btDbvtBroadphase& broadphase;

    void Process(const btDbvtNode* a, const btDbvtNode* b) override {
        auto* pa = static_cast<btDbvtProxy*>(a->data);
        auto* pb = static_cast<btDbvtProxy*>(b->data);
        if (pa == pb || !Intersect(pa->leaf->volume, pb->leaf->volume)) return;
        broadphase.m_paircache->addOverlappingPair(pa, pb);
        ++broadphase.m_newpairs;
    }
};

// Runs `fn` with the base class's own immediate pair search switched off.
template <class Fn>
void withoutBaseSearch(btDbvtBroadphase& bp, Fn fn) {
    bool deferred = bp.m_deferedcollide;
    bp.m_deferedcollide = true;
    fn();
    bp.m_deferedcollide = deferred;
}

}  // namespace

PhysicsBroadphase::~PhysicsBroadphase() = default;

bool PhysicsBroadphase::passive(const btBroadphaseProxy& proxy) {
    const auto* o = static_cast<const btCollisionObject*>(proxy.m_clientObject);
    return o && o->isStaticOrKinematicObject() && o->hasContactResponse();
}

btBroadphaseProxy* PhysicsBroadphase::createProxy(const btVector3& aabbMin, const btVector3& aabbMax,
                                                  int shapeType, void* userPtr, int group, int mask,
                                                  btDispatcher* dispatcher) {
    btBroadphaseProxy* made = nullptr;
    withoutBaseSearch(*this, [&] {
        made = btDbvtBroadphase::createProxy(aabbMin, aabbMax, shapeType, userPtr, group, mask, dispatcher);
    });
    auto& proxy = *static_cast<btDbvtProxy*>(made);
    if (passive(proxy)) {
        pairWithActive(proxy);
    } else {
        addActive(proxy);
        pairWithAll(proxy);
    }
    return made;
}

void PhysicsBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    removeActive(*proxy);
    btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

void PhysicsBroadphase::setAabb(btBroadphaseProxy* absProxy, const btVector3& aabbMin,
                                const btVector3& aabbMax, btDispatcher* dispatcher) {
    auto& proxy = *static_cast<btDbvtProxy*>(absProxy);
    auto tracked = m_activeLeaves.find(&proxy);
    if (passive(proxy)) {
        if (tracked != m_activeLeaves.end()) removeActive(proxy);
        // The base moves the leaf (when it leaves its margin) without its
        // search of both trees; the search among active objects follows.
        const btDbvtNode* leafBefore = proxy.leaf;
        btDbvtVolume before = proxy.leaf->volume;
        bool wasFixed = proxy.stage == STAGECOUNT;
        withoutBaseSearch(*this, [&] {
            // Their boxes reach ahead along the move: a car's leaf is then
            // rebuilt every few steps instead of every step.
            btScalar prediction = m_prediction;
            m_prediction = kPassivePrediction;
            btDbvtBroadphase::setAabb(&proxy, aabbMin, aabbMax, dispatcher);
            m_prediction = prediction;
        });
        if (wasFixed || proxy.leaf != leafBefore || NotEqual(before, proxy.leaf->volume))
            pairWithActive(proxy);
        return;
    }
    btDbvtBroadphase::setAabb(&proxy, aabbMin, aabbMax, dispatcher);
    if (tracked == m_activeLeaves.end()) {
        // Turned dynamic (or became a trigger): while passive it skipped the
        // other passive objects, so it meets all of them now.
        addActive(proxy);
        pairWithAll(proxy);
    } else if (NotEqual(tracked->second->volume, proxy.leaf->volume)) {
        btDbvtVolume volume = proxy.leaf->volume;
        m_active.update(tracked->second, volume);
    }
}

void PhysicsBroadphase::addActive(btDbvtProxy& proxy) {
    m_activeLeaves[&proxy] = m_active.insert(proxy.leaf->volume, &proxy);
}

void PhysicsBroadphase::removeActive(btBroadphaseProxy& proxy) {
    auto it = m_activeLeaves.find(&proxy);
    if (it == m_activeLeaves.end()) return;
    m_active.remove(it->second);
    m_activeLeaves.erase(it);
}

void PhysicsBroadphase::pairWithActive(btDbvtProxy& proxy) {
    PairMaker maker(*this);
    m_active.collideTTpersistentStack(m_active.m_root, proxy.leaf, maker);
    m_needcleanup = true;
}

void PhysicsBroadphase::pairWithAll(btDbvtProxy& proxy) {
    PairMaker maker(*this);
    m_sets[FIXED_SET].collideTTpersistentStack(m_sets[FIXED_SET].m_root, proxy.leaf, maker);
    m_sets[DYNAMIC_SET].collideTTpersistentStack(m_sets[DYNAMIC_SET].m_root, proxy.leaf, maker);
    m_needcleanup = true;
}

}  // namespace hv
