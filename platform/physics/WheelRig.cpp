/*
 * Runs the wheels of one body as a Bullet raycast vehicle. The constructor registers it as an
 * action, so Bullet updates it inside each step; applyInputs() has to run before that step and
 * readBack() after it. Wheel i of m_wheels is also wheel i of the vehicle, so the order of the
 * list must stay fixed. The world must outlive the rig, whose destructor still uses it.
 */
#include "platform/physics/WheelRig.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WorldPose.h"

namespace hv {

// Bullet's vehicle, held still while its chassis is kinematic: its
// suspension divides by the chassis mass, which a kinematic body lacks.
class WheelRig::Vehicle : public btRaycastVehicle {
public:
    using btRaycastVehicle::btRaycastVehicle;
    void updateAction(btCollisionWorld* world, btScalar step) override {
        if (getRigidBody()->isStaticOrKinematicObject()) return;
        btRaycastVehicle::updateAction(world, step);
    }
};

namespace {

// Rays that see solid ground only: never the chassis itself, never triggers.
class Raycaster : public btVehicleRaycaster {
public:
    Raycaster(btDynamicsWorld& world, const btCollisionObject& self) : m_world(world), m_self(self) {}

    // Bullet's vehicle takes a non-null return as ground contact and then reads the result; on
    // null the wheel is in the air.
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Callback : btCollisionWorld::ClosestRayResultCallback {
            Callback(const btVector3& a, const btVector3& b, const btCollisionObject* chassis)
                : ClosestRayResultCallback(a, b), self(chassis) {}
            const btCollisionObject* self;
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
                auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
                // The ray starts at the chassis and could otherwise hit it first. Triggers are the
                // objects without contact response.
                return o != self && o->hasContactResponse();
            }
        };
        Callback cb(from, to, &m_self);
        // Exact on large boxes, where the default cast drifts.
        cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
        m_world.rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }

private:
    btDynamicsWorld& m_world;
    const btCollisionObject& m_self;
};

}  // namespace

WheelRig::WheelRig(btDiscreteDynamicsWorld& world, btRigidBody& chassis, std::vector<WheelCollider*> wheels,
                   const WorldPose& bodyPose, Vec3 centerOfMass)
    : m_world(world), m_wheels(std::move(wheels)) {
    // The vehicle keeps a bare pointer to the ray caster, so this is made first and, by member
    // order, destroyed last.
    m_raycaster = std::make_unique<Raycaster>(world, chassis);
    btRaycastVehicle::btVehicleTuning tuning;
    m_vehicle = std::make_unique<Vehicle>(tuning, &chassis, m_raycaster.get());
    // Right, up and forward are the X, Y and Z axes.
    m_vehicle->setCoordinateSystem(0, 1, 2);
    Quat inv = bodyPose.rotation.inverse();
    for (std::size_t i = 0; i < m_wheels.size(); ++i) {
        WheelCollider& w = *m_wheels[i];
        const auto& s = w.settings();
        WorldPose wp = WorldPose::of(w.gameObject());
        // Goes from world space to the chassis frame, whose origin is the centre of mass.
        // Unrotated, with the body at (10, 0, 0), the wheel at (11, 0.5, 1.5) and the centre at
        // (0, 0.2, 0), this gives (1, 0.3, 1.5).
        Vec3 local = inv * (wp.transformPoint(w.center()) - bodyPose.position) - centerOfMass;
        tuning.m_suspensionStiffness = s.suspensionStiffness;
        tuning.m_suspensionCompression = s.dampingCompression;
        tuning.m_suspensionDamping = s.dampingRelaxation;
        // Bullet wants this one in centimetres: 0.25 m becomes 25.
        tuning.m_maxSuspensionTravelCm = s.maxSuspensionTravel * 100.f;
        tuning.m_frictionSlip = s.friction;
        tuning.m_maxSuspensionForce = s.maxSuspensionForce;
        // Axle along -X: Bullet's forward is up x axle, which must be +Z.
        btWheelInfo& info = m_vehicle->addWheel(bt::toBt(local), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                s.suspensionDistance, s.radius, tuning, s.front);
        info.m_rollInfluence = s.rollInfluence;
        w.physicsLink().index = int(i);
    }
    m_world.addAction(m_vehicle.get());
}

// The world holds a bare pointer to the action, so it must be removed before the members are
// freed.
WheelRig::~WheelRig() { m_world.removeAction(m_vehicle.get()); }

void WheelRig::applyInputs(float dt) {
    for (std::size_t i = 0; i < m_wheels.size(); ++i) {
        WheelCollider& w = *m_wheels[i];
        // The floor avoids dividing by a zero radius.
        float r = std::max(0.05f, w.settings().radius);
        // Torque over radius is force at the tyre: 200 N*m at 0.5 m drives with 400 N. Braking
        // with 300 N*m at 0.5 m and a dt of 0.02 s allows 12 N*s, so dt must be the length of the
        // coming step.
        m_vehicle->applyEngineForce(w.motorTorque / r, int(i));
        // Bullet's brake is the most impulse the tyre may take per step.
        m_vehicle->setBrake(std::max(0.f, w.brakeTorque) / r * dt, int(i));
        m_vehicle->setSteeringValue(w.steerAngle * bt::kDegToRad, int(i));
    }
}

void WheelRig::readBack(float dt) {
    for (std::size_t i = 0; i < m_wheels.size(); ++i) {
        WheelCollider& w = *m_wheels[i];
        WheelLink& out = w.physicsLink();
        const btWheelInfo& info = m_vehicle->getWheelInfo(int(i));
        const auto& s = w.settings();
        out.grounded = info.m_raycastInfo.m_isInContact;
        // With rest 0.3 and travel 0.25 the length runs from 0.55 down to 0.05, so 0.3 reads as
        // compression 0.5. Without travel both ends are equal and the division is skipped.
        float longest = s.suspensionDistance + s.maxSuspensionTravel;
        float shortest = std::max(0.f, s.suspensionDistance - s.maxSuspensionTravel);
        float len = float(info.m_raycastInfo.m_suspensionLength);
        out.compression = out.grounded && longest > shortest
                              ? std::clamp((longest - len) / (longest - shortest), 0.f, 1.f)
                              : 0.f;
        out.contactPoint = bt::toHv(info.m_raycastInfo.m_contactPointWS);
        out.contactNormal = bt::toHv(info.m_raycastInfo.m_contactNormalWS);
        // The delta is the radians turned in one step: 0.5 in 0.02 s is 25 rad/s, or about 239
        // rpm.
        out.rpm = dt > 0 ? float(info.m_deltaRotation) / dt * 60.f / (2.f * 3.14159265f) : 0.f;
        // Places the wheel from the chassis pose after the step. The call also clears Bullet's
        // contact flag, so grounded has to be read before it.
        m_vehicle->updateWheelTransform(int(i), false);
        const btTransform& t = m_vehicle->getWheelTransformWS(int(i));
        out.worldPosition = bt::toHv(t.getOrigin());
        out.worldRotation = bt::toHv(t.getRotation()).normalized();
    }
}

}  // namespace hv
