#pragma once
// The scene's physics: a Bullet dynamics world stepped once per fixed step.
//
//   scene.system<hv::PhysicsWorld>()   created on first use, one per scene
//
// Each fixedStep(scene, dt), after the components' fixedUpdate():
//   1. colliders, bodies and wheels added, removed, re-parented or moved
//      since the last step are brought into Bullet; kinematic bodies take
//      their transforms; dynamic bodies whose transform was moved by hand
//      are teleported there;
//   2. Bullet steps by exactly dt (no sub-steps of its own);
//   3. dynamic bodies write their pose to their transforms, wheels their state;
//   4. contacts become one begin and one end per pair of colliders, delivered
//      to components (onTriggerEnter/Exit, onCollisionEnter) of each
//      collider's object and, if different, of its body's object. Nothing is
//      delivered from inside Bullet; every collider is looked up again
//      before each call, so a receiver may disable or destroy anything.
//
// Which pairs produce events: a trigger with any collider whose object (or
// body) is not static, and two solid colliders when at least one is on a
// dynamic body. Two objects that can never produce one (static and kinematic
// solids) are not even paired by the broadphase (PhysicsBroadphase.h). A
// pair keeps its state while neither side can report it (a kinematic body
// resting on the ground), so freezing and releasing a body never reports a
// fresh contact. An end is delivered when the pair stops
// touching or one collider leaves the world (disabled, deactivated), as long
// as both colliders still exist.
//
// Deterministic: the same scene built the same way and fed the same inputs
// steps to the same poses (order of insertion and delivery is the order of
// registration).
#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/Math.h"
#include "platform/core/SceneSystem.h"

class btDiscreteDynamicsWorld;

namespace hv {

class Collider;
class GameObject;
class Rigidbody;
class Scene;
class WheelCollider;

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

class PhysicsWorld : public SceneSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void fixedStep(Scene& scene, float dt) override;

    Vec3 gravity() const;
    void setGravity(Vec3 g);  // default (0, -9.81, 0)
    std::uint64_t stepCount() const;

    // The first solid collider hit (triggers too when asked), if any;
    // `staticOnly` looks only at colliders without a rigid body (the ground,
    // buildings, trees), past everything that moves.
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                      bool hitTriggers = false, bool staticOnly = false);

    // Places `object` at a world pose at once, every rigid body in it and
    // its active descendants with it (relative poses kept), velocities
    // zeroed, kinematic bodies without a push on their neighbours. Works
    // for objects without bodies too. The scenario runner's "teleport".
    static void teleport(GameObject& object, Vec3 position, Quat rotation);
    static void teleport(GameObject& object, Vec3 position);  // rotation kept

    // Bullet collision objects in the world (tests, benchmarks).
    int objectCount() const;
    btDiscreteDynamicsWorld& bullet();

    // --- Registration, called by the physics components ---------------------
    void addCollider(Collider& c);
    void removeCollider(Collider& c);  // leaves the world, stays known for events
    void forgetCollider(Collider& c);  // destroyed
    void colliderChanged(Collider& c);
    void addRigidbody(Rigidbody& rb);
    void removeRigidbody(Rigidbody& rb);
    void forgetRigidbody(Rigidbody& rb);
    void rigidbodyShapeChanged(Rigidbody& rb);
    void rigidbodyMotionChanged(Rigidbody& rb);  // kinematic flag, gravity
    void rigidbodyMassChanged(Rigidbody& rb, float oldMass);
    void addWheel(WheelCollider& w);
    void removeWheel(WheelCollider& w);
    void forgetWheel(WheelCollider& w);  // destroyed
    void wheelChanged(WheelCollider& w);

private:
    struct Impl;
    std::unique_ptr<Impl> m;
};

}  // namespace hv
