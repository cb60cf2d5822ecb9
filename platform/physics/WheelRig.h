#pragma once
// The raycast vehicle made of one Rigidbody's wheels: a btRaycastVehicle
// action in the Bullet world plus a ray caster that ignores the body itself
// and triggers. Engine-internal; owned by the Rigidbody, rebuilt by the
// world when the set of wheels changes.
#include <memory>
#include <vector>

#include "platform/core/Math.h"

class btDiscreteDynamicsWorld;
class btRigidBody;
class btVehicleRaycaster;

namespace hv {

class WheelCollider;
struct WorldPose;

class WheelRig {
public:
    // `bodyPose` is the Rigidbody object's pose, `centerOfMass` the body
    // frame's offset in it: wheel positions are taken relative to that.
    WheelRig(btDiscreteDynamicsWorld& world, btRigidBody& chassis, std::vector<WheelCollider*> wheels,
             const WorldPose& bodyPose, Vec3 centerOfMass);
    ~WheelRig();
    WheelRig(const WheelRig&) = delete;
    WheelRig& operator=(const WheelRig&) = delete;

    // Before a step: torques and steering from the wheel components.
    void applyInputs(float dt);
    // After a step: contact, compression, spin and pose back to them.
    void readBack(float dt);
    const std::vector<WheelCollider*>& wheels() const { return m_wheels; }

private:
    class Vehicle;
    btDiscreteDynamicsWorld& m_world;
    std::unique_ptr<btVehicleRaycaster> m_raycaster;
    std::unique_ptr<Vehicle> m_vehicle;
    std::vector<WheelCollider*> m_wheels;
};

}  // namespace hv
