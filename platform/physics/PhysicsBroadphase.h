#pragma once
// The physics world's broadphase: Bullet's dynamic AABB tree with one rule
// added. Two objects that can never report a contact to each other, static
// and kinematic solids, never look for each other: a moved one is tested
// against the objects that can (dynamic bodies and triggers) only. A street
// of kinematic traffic cars, bunched up or not, then costs each car a
// search among the few dynamic bodies and triggers instead of one pair per
// two cars whose boxes overlap, and the frame grows linearly with traffic.
//
// Which side an object is on is read from its Bullet flags whenever it
// moves; one that turns dynamic (a kinematic body released) is tested
// against everything at its next move, so no pair is missed. Pairs already
// made stay as Bullet keeps them. Engine-internal, used by PhysicsWorld.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include <cstddef>
#include <unordered_map>

namespace hv {

class PhysicsBroadphase : public btDbvtBroadphase {
public:
    PhysicsBroadphase() = default;
    ~PhysicsBroadphase() override;
    PhysicsBroadphase(const PhysicsBroadphase&) = delete;
    PhysicsBroadphase& operator=(const PhysicsBroadphase&) = delete;

    btBroadphaseProxy* createProxy(const btVector3& aabbMin, const btVector3& aabbMax, int shapeType,
                                   void* userPtr, int collisionFilterGroup, int collisionFilterMask,
                                   btDispatcher* dispatcher) override;
    void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                 btDispatcher* dispatcher) override;

    // True for a static or kinematic object with a contact response: it can
    // report contacts only with a dynamic body or a trigger.
    static bool passive(const btBroadphaseProxy& proxy);
    // Objects tracked as able to report with anything (tests, diagnostics).
    std::size_t activeCount() const { return m_activeLeaves.size(); }

private:
    void addActive(btDbvtProxy& proxy);
    void removeActive(btBroadphaseProxy& proxy);
    // Pairs of `proxy` with the active objects, or with every object.
    void pairWithActive(btDbvtProxy& proxy);
    void pairWithAll(btDbvtProxy& proxy);

    // A second tree holding only the active objects, each leaf pointing at
    // the proxy; its boxes are copies of the proxies' leaves in the main
    // trees, which stay the truth for every overlap test.
    btDbvt m_active;
    std::unordered_map<const btBroadphaseProxy*, btDbvtNode*> m_activeLeaves;
};

}  // namespace hv
