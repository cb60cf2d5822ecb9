/*
 * Keeps a body's settings and hands them to a Bullet body that the physics world attaches through
 * m_link. Configuration setters store their value first and then update the live body or notify
 * the world, so they also work while no body exists. Velocities set without a body wait in the
 * pending fields: bodyCreated() passes them on and bodyLeaving() saves them for the next body.
 * Forces are not kept that way; without a body they are dropped. Angular velocity is in degrees at
 * this interface and in radians inside Bullet.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WheelRig.h"
#include "platform/physics/WorldPose.h"

namespace hv {

Rigidbody::Rigidbody() = default;

// The link and the pending velocities are left out on purpose: a copy must not share the
// original's Bullet body, and gets its own when it is added to the world.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody>(other),
      m_mass(other.m_mass),
      m_kinematic(other.m_kinematic),
      m_useGravity(other.m_useGravity),
      m_drag(other.m_drag),
      m_angularDrag(other.m_angularDrag),
      m_constraints(other.m_constraints),
      m_com(other.m_com),
      m_comSet(other.m_comSet) {}

// Covers a body that is still linked when it is freed, so the world keeps no pointer to it.
Rigidbody::~Rigidbody() {
    if (m_link.world) m_link.world->forgetRigidbody(*this);
}

void Rigidbody::onEnable() { scene().system<PhysicsWorld>().addRigidbody(*this); }

void Rigidbody::onDisable() {
    if (m_link.world) m_link.world->removeRigidbody(*this);
}

void Rigidbody::onDestroy() {
    if (m_link.world) m_link.world->forgetRigidbody(*this);
}

void Rigidbody::fixedUpdate() {
    // Tries again at each fixed step while there is no link; once linked, this is a single pointer
    // test.
    if (!m_link.world) scene().system<PhysicsWorld>().addRigidbody(*this);
}

// Constraints come after the velocities because applyConstraints() also scales the current
// velocity: a pending (3, 2, 0) with FreezePositionY starts as (3, 0, 0).
void Rigidbody::bodyCreated() {
    btRigidBody& b = m_link.body->body();
    // Bullet counts a body as resting only while it is below both limits: 0.15 m/s and 0.2 rad/s,
    // about 11.5 degrees per second.
    b.setSleepingThresholds(0.15f, 0.2f);
    b.setLinearVelocity(bt::toBt(m_pendingVelocity));
    b.setAngularVelocity(bt::toBt(m_pendingAngular * bt::kDegToRad));
    applyDamping();
    applyConstraints();
}

void Rigidbody::bodyLeaving() {
    if (!m_link.body) return;
    const btRigidBody& b = m_link.body->body();
    m_pendingVelocity = bt::toHv(b.getLinearVelocity());
    m_pendingAngular = bt::toHv(b.getAngularVelocity()) * bt::kRadToDeg;
}

void Rigidbody::setMass(float kg) {
    // Written as !(kg > 0) so that NaN is refused too, since every comparison with NaN is false.
    if (!(kg > 0) || !std::isfinite(kg)) {
        Log::warning("Rigidbody \"" + gameObject().name() + "\": mass must be above 0, kept " +
                     std::to_string(m_mass));
        return;
    }
    float old = m_mass;
    m_mass = kg;
    if (m_link.world && m_link.inWorld) m_link.world->rigidbodyMassChanged(*this, old);
}

void Rigidbody::setKinematic(bool on) {
    // Setting the same value again must not reach the code below, which would stop a moving body.
    if (on == m_kinematic) return;
    m_kinematic = on;
    if (!m_link.body || !m_link.body->inWorld()) return;
    btRigidBody& b = m_link.body->body();
    // The pose stays exactly where it is; only the way it moves changes.
    // The transform matches the body: take it as the starting point so the
    // first kinematic step implies no motion.
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setInterpolationWorldTransform(b.getWorldTransform());
    b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    applyMotionType();
}

void Rigidbody::applyMotionType() {
    // Shared with the world's rebuild: mass, flags, sleeping and gravity.
    if (m_link.world) m_link.world->rigidbodyMotionChanged(*this);
}

void Rigidbody::setUseGravity(bool on) {
    m_useGravity = on;
    applyMotionType();
}

void Rigidbody::setDrag(float perSecond) {
    // A negative drag would make the damping negative and add speed. NaN also becomes 0, because
    // std::max keeps its first argument when the comparison fails.
    m_drag = std::max(0.f, perSecond);
    applyDamping();
}

void Rigidbody::setAngularDrag(float perSecond) {
    m_angularDrag = std::max(0.f, perSecond);
    applyDamping();
}

// A drag of 1 gives a damping of 0.632, so 36.8% of the speed is left after one second, whatever
// the step length.
void Rigidbody::applyDamping() {
    if (!m_link.body) return;
    // Bullet scales velocity by (1 - d)^dt per step: d = 1 - e^-drag gives e^(-drag t).
    m_link.body->body().setDamping(1.f - std::exp(-m_drag), 1.f - std::exp(-m_angularDrag));
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    m_constraints = c;
    applyConstraints();
}

void Rigidbody::applyConstraints() {
    if (!m_link.body) return;
    using C = RigidbodyConstraints;
    auto f = [&](C flag) { return hasFlag(m_constraints, flag) ? 0.f : 1.f; };
    btRigidBody& b = m_link.body->body();
    btVector3 linear(f(C::FreezePositionX), f(C::FreezePositionY), f(C::FreezePositionZ));
    btVector3 angular(f(C::FreezeRotationX), f(C::FreezeRotationY), f(C::FreezeRotationZ));
    b.setLinearFactor(linear);
    b.setAngularFactor(angular);
    // The factors only limit later changes of velocity; speed already present along a frozen axis
    // would carry on, so it is removed here.
    b.setLinearVelocity(b.getLinearVelocity() * linear);
    b.setAngularVelocity(b.getAngularVelocity() * angular);
}

void Rigidbody::setCenterOfMass(Vec3 local) {
    m_com = local;
    m_comSet = true;
    // A Bullet body's origin is its centre of mass, so moving the centre shifts the colliders
    // relative to the body and counts as a change of shape.
    if (m_link.world && m_link.inWorld) m_link.world->rigidbodyShapeChanged(*this);
}

void Rigidbody::resetCenterOfMass() {
    m_comSet = false;
    if (m_link.world && m_link.inWorld) m_link.world->rigidbodyShapeChanged(*this);
}

Vec3 Rigidbody::velocity() const {
    return m_link.body ? bt::toHv(m_link.body->body().getLinearVelocity()) : m_pendingVelocity;
}

void Rigidbody::setVelocity(Vec3 v) {
    if (!m_link.body) {
        m_pendingVelocity = v;
        return;
    }
    if (m_kinematic) return;  // a kinematic body moves only by its transform
    // Frozen axes do not move, whoever sets the velocity.
    m_link.body->body().setLinearVelocity(bt::toBt(v) * m_link.body->body().getLinearFactor());
    // Setting a velocity does not wake a sleeping Bullet body.
    m_link.body->body().activate(true);
}

Vec3 Rigidbody::angularVelocity() const {
    return m_link.body ? bt::toHv(m_link.body->body().getAngularVelocity()) * bt::kRadToDeg
                       : m_pendingAngular;
}

void Rigidbody::setAngularVelocity(Vec3 degPerSecond) {
    if (!m_link.body) {
        m_pendingAngular = degPerSecond;
        return;
    }
    if (m_kinematic) return;
    m_link.body->body().setAngularVelocity(bt::toBt(degPerSecond * bt::kDegToRad) *
                                           m_link.body->body().getAngularFactor());
    m_link.body->body().activate(true);
}

Vec3 Rigidbody::pointVelocityBeforeStep(Vec3 worldPoint) const {
    if (!m_link.body) return m_pendingVelocity;
    // Velocity at a point is linear + angular x arm: a spin of (0, 2, 0) rad/s with an arm of (0,
    // 0, 3) adds (6, 0, 0) m/s. The arm is measured from the current centre of mass, while both
    // velocities date from the start of the step.
    Vec3 r = worldPoint - bt::toHv(m_link.body->body().getCenterOfMassPosition());
    return m_link.stepStartLinear + Vec3::cross(m_link.stepStartAngular, r);
}

Vec3 Rigidbody::pointVelocity(Vec3 worldPoint) const {
    if (!m_link.body) return m_pendingVelocity;
    const btRigidBody& b = m_link.body->body();
    // Despite its name, the Bullet call takes an offset from the centre of mass in world axes, so
    // no rotation is applied.
    return bt::toHv(b.getVelocityInLocalPoint(bt::toBt(worldPoint) - b.getCenterOfMassPosition()));
}

void Rigidbody::addForce(Vec3 force, ForceMode mode) {
    addForceAtPosition(force, m_link.body ? bt::toHv(m_link.body->body().getCenterOfMassPosition()) : Vec3{},
                       mode);
}

void Rigidbody::addRelativeForce(Vec3 localForce, ForceMode mode) { addForce(rotation() * localForce, mode); }

void Rigidbody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!m_link.body || m_kinematic) return;
    btRigidBody& b = m_link.body->body();
    btVector3 f = bt::toBt(force);
    btVector3 rel = bt::toBt(worldPoint) - b.getCenterOfMassPosition();
    // applyForce gathers until the next step, applyImpulse changes the velocity at once. Bullet
    // divides both by the mass, so the modes that ignore mass multiply by it first: 2 m/s^2 on
    // 1200 kg becomes 2400 N. Off centre, the resulting spin still depends on the inertia.
    switch (mode) {
        case ForceMode::Force: b.applyForce(f, rel); break;
        case ForceMode::Acceleration: b.applyForce(f * m_mass, rel); break;
        case ForceMode::Impulse: b.applyImpulse(f, rel); break;
        case ForceMode::VelocityChange: b.applyImpulse(f * m_mass, rel); break;
    }
    b.activate(true);
}

void Rigidbody::addTorque(Vec3 torque, ForceMode mode) {
    if (!m_link.body || m_kinematic) return;
    btRigidBody& b = m_link.body->body();
    btVector3 t = bt::toBt(torque);
    switch (mode) {
        case ForceMode::Force: b.applyTorque(t); break;
        // Bullet multiplies torque by the inverse inertia; applying the inertia first cancels that
        // and leaves t as the angular acceleration.
        case ForceMode::Acceleration: b.applyTorque(b.getInvInertiaTensorWorld().inverse() * t); break;
        case ForceMode::Impulse: b.applyTorqueImpulse(t); break;
        case ForceMode::VelocityChange:
            b.applyTorqueImpulse(b.getInvInertiaTensorWorld().inverse() * t);
            break;
    }
    b.activate(true);
}

Vec3 Rigidbody::position() const {
    if (!m_link.body || !m_link.body->inWorld()) return gameObject().transform().position();
    const btTransform& t = m_link.body->body().getWorldTransform();
    // Bullet's origin lies bodyOffset away from the object's, in body axes. Unrotated, an origin
    // of (0, 1.5, 0) with offset (0, 0.5, 0) gives (0, 1, 0); teleport() applies the reverse.
    return bt::toHv(t.getOrigin()) - bt::toHv(t.getRotation()) * m_link.bodyOffset;
}

Quat Rigidbody::rotation() const {
    if (!m_link.body || !m_link.body->inWorld()) return gameObject().transform().rotation();
    return bt::toHv(m_link.body->body().getWorldTransform().getRotation()).normalized();
}

void Rigidbody::teleport(Vec3 worldPosition, Quat worldRotation) {
    Transform& tr = gameObject().transform();
    tr.setPosition(worldPosition);
    tr.setRotation(worldRotation);
    m_pendingVelocity = {};
    m_pendingAngular = {};
    if (!m_link.body) return;
    // Read back only after the transform is written, so body and object start from the same pose.
    WorldPose pose = WorldPose::of(gameObject());
    btRigidBody& b = m_link.body->body();
    btTransform t = bt::toBt(pose.position + pose.rotation * m_link.bodyOffset, pose.rotation);
    b.setWorldTransform(t);
    // No implied motion for a kinematic body, no leftover speed for a dynamic one.
    b.setInterpolationWorldTransform(t);
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
    b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
    b.clearForces();
    m_link.lastPosition = pose.position;
    m_link.lastRotation = pose.rotation;
    if (m_link.body->inWorld()) {
        b.activate(true);
        // Until its bounding box is refreshed, ray tests before the next step would still look for
        // the body at its old place.
        m_link.world->bullet().updateSingleAabb(&b);
    }
}

bool Rigidbody::isSleeping() const {
    return m_link.body && m_link.body->inWorld() &&
           m_link.body->body().getActivationState() == ISLAND_SLEEPING;
}

void Rigidbody::sleep() {
    if (!m_link.body || m_kinematic) return;
    btRigidBody& b = m_link.body->body();
    // Bullet would ignore the new state here, but the lines below would still have stopped the
    // vehicle.
    if (b.getActivationState() == DISABLE_DEACTIVATION) return;  // vehicles stay awake
    b.setLinearVelocity(btVector3(0, 0, 0));
    b.setAngularVelocity(btVector3(0, 0, 0));
    b.setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::wakeUp() {
    if (m_link.body) m_link.body->body().activate(true);
}

}  // namespace hv
