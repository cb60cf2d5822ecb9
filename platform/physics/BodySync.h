#pragma once
// Brings rigid bodies and their wheels into Bullet before a step and their
// poses back after it: builds a body's compound of solid colliders (centre
// of mass and inertia from the parts' volumes), applies mass, motion type
// and gravity, follows kinematic bodies and teleports dynamic ones moved by
// hand, and makes the raycast vehicle of a body's wheels. Engine-internal,
// used by PhysicsWorld.
#include <LinearMath/btVector3.h>

#include <cstddef>
#include <map>
#include <vector>

#include "platform/core/Math.h"

namespace hv {

class BulletWorld;
class Rigidbody;
class WheelCollider;
struct WorldPose;

class BodySync {
public:
    explicit BodySync(BulletWorld& bullet) : m_bullet(bullet) {}

    // Before a step: shapes rebuilt where they changed, kinematic bodies
    // moved to their transforms, dynamic ones moved by hand teleported.
    void sync(const std::vector<Rigidbody*>& bodies);
    // Before a step, after sync(): wheels attached to the nearest body up
    // their chain, vehicles rebuilt where their set of wheels changed.
    void syncWheels(const std::vector<WheelCollider*>& wheels, const std::vector<Rigidbody*>& bodies);
    // After a step: dynamic bodies write their poses to their transforms.
    void writeBack(const std::vector<Rigidbody*>& bodies);

    // Mass, inertia, motion type and sleeping as the component says.
    void applyMass(Rigidbody& rb);
    void applyGravity(Rigidbody& rb);
    Vec3 gravity() const { return m_gravity; }
    void setGravity(Vec3 g) { m_gravity = g; }
    // The inertia of a body's built shape, scaled with its mass / dropped.
    void scaleInertia(const Rigidbody& rb, float factor);
    void forget(const Rigidbody& rb) { m_inertia.erase(&rb); }

private:
    struct Layout;
    struct Compound;

    // A body's shape from its solid colliders, in three steps: where the
    // parts sit and the centre of mass, the compound and its inertia around
    // that centre, then the body placed and given mass and gravity.
    void rebuildShape(Rigidbody& rb);
    Layout layoutOf(const Rigidbody& rb, const WorldPose& objectPose);
    static Compound compoundOf(const Layout& layout, float mass);
    void install(Rigidbody& rb, const WorldPose& objectPose, Compound compound);
    void attachWheel(WheelCollider& w);
    void rebuildRig(Rigidbody& rb);

    BulletWorld& m_bullet;
    Vec3 m_gravity{0, -9.81f, 0};
    std::map<const Rigidbody*, btVector3> m_inertia;
    bool m_warnedConcave = false;
    // Scratch for writeBack(), kept so that a step allocates nothing.
    struct Moved {
        int depth;
        std::size_t order;
        Rigidbody* rb;
    };
    std::vector<Moved> m_moved;
};

}  // namespace hv
