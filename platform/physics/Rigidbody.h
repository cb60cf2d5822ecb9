#pragma once
// A rigid body: gives its object (and the colliders on it and below it, up
// to another Rigidbody) mass and motion.
//
// Motion: a dynamic body is moved by physics and writes its pose to the
// object's transform after each step; moving the transform yourself
// teleports it (velocity kept). A kinematic body is moved only through its
// transform: each step it follows the transform, pushing dynamic bodies
// with the velocity that movement implies, and is never pushed back.
// Switching kinematic on or off keeps the pose and the contacts (a body
// frozen inside a trigger does not leave it).
//
// Units: kg, m, s, N; angles in degrees (angular velocity in degrees per
// second). Forces with ForceMode::Force act during the next physics step.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsLinks.h"

namespace hv {

enum class ForceMode {
    Force,           // N, continuous: applied over the next step
    Acceleration,    // m/s^2 over the next step, whatever the mass
    Impulse,         // N*s, at once
    VelocityChange,  // m/s, at once, whatever the mass
};

// Freezes motion along or about world axes.
enum class RigidbodyConstraints : unsigned {
    None = 0,
    FreezePositionX = 1 << 0,
    FreezePositionY = 1 << 1,
    FreezePositionZ = 1 << 2,
    FreezeRotationX = 1 << 3,
    FreezeRotationY = 1 << 4,
    FreezeRotationZ = 1 << 5,
    FreezePosition = 7,
    FreezeRotation = 7 << 3,
    FreezeAll = 63,
};
inline RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(unsigned(a) | unsigned(b));
}
inline bool hasFlag(RigidbodyConstraints set, RigidbodyConstraints f) {
    return (unsigned(set) & unsigned(f)) == unsigned(f);
}

class Rigidbody : public ComponentOf<Rigidbody> {
public:
    static constexpr const char* kTypeName = "Rigidbody";

    Rigidbody();
    Rigidbody(const Rigidbody& other);  // configuration only
    ~Rigidbody() override;

    float mass() const { return m_mass; }
    void setMass(float kg);  // > 0; smaller values are refused with a log line
    bool isKinematic() const { return m_kinematic; }
    void setKinematic(bool on);
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool on);
    // Linear drag: velocity decays as exp(-drag * t) with no other force.
    float drag() const { return m_drag; }
    void setDrag(float perSecond);
    float angularDrag() const { return m_angularDrag; }
    void setAngularDrag(float perSecond);
    RigidbodyConstraints constraints() const { return m_constraints; }
    void setConstraints(RigidbodyConstraints c);
    // Centre of mass in the object's local frame (metres, unscaled). Until
    // set, it is the volume-weighted centre of the solid colliders.
    Vec3 centerOfMass() const { return m_com; }
    bool centerOfMassSet() const { return m_comSet; }  // by setCenterOfMass(), not the colliders
    void setCenterOfMass(Vec3 local);
    void resetCenterOfMass();

    Vec3 velocity() const;  // world, m/s
    void setVelocity(Vec3 v);
    Vec3 angularVelocity() const;  // world, degrees per second
    void setAngularVelocity(Vec3 degPerSecond);
    // Velocity of the body's material at a world point.
    Vec3 pointVelocity(Vec3 worldPoint) const;
    // The same as it was when the last physics step began: the speed of an
    // impact, before the contact stopped it.
    Vec3 pointVelocityBeforeStep(Vec3 worldPoint) const;

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(Vec3 localForce, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // Torque in N*m (Force), N*m*s (Impulse); about world axes.
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

    // The body's pose as physics has it (equals the transform after a step).
    Vec3 position() const;
    Quat rotation() const;
    // Places the body and its object now, with zero velocity: for spawning
    // and the scenario runner, not for driving.
    void teleport(Vec3 worldPosition, Quat worldRotation);

    bool isSleeping() const;
    void sleep();
    void wakeUp();

    bool inWorld() const { return m_link.inWorld; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void fixedUpdate() override;

    // --- For the world -----------------------------------------------------
    // The world's bookkeeping (engine-internal, PhysicsLinks.h).
    BodyLink& physicsLink() { return m_link; }
    const BodyLink& physicsLink() const { return m_link; }
    // A Bullet body was just made for this component: it takes the
    // velocities set before it existed, damping and constraints.
    void bodyCreated();
    // The Bullet body is about to go: its velocities are kept for the next.
    void bodyLeaving();

private:
    void applyMotionType();
    void applyDamping();
    void applyConstraints();

    float m_mass = 1.f;
    bool m_kinematic = false;
    bool m_useGravity = true;
    float m_drag = 0.f;
    float m_angularDrag = 0.05f;
    RigidbodyConstraints m_constraints = RigidbodyConstraints::None;
    Vec3 m_com;
    bool m_comSet = false;
    Vec3 m_pendingVelocity, m_pendingAngular;  // set before the body exists
    BodyLink m_link;
};

}  // namespace hv
