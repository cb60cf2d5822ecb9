#pragma once
// A wheel: a suspension ray cast down from the wheel object's position (the
// top of the suspension travel) along the body's down axis, with a tyre of
// `radius` at its end. Wheels of one Rigidbody form a raycast vehicle
// (Bullet's btRaycastVehicle); the wheel object must be below that body.
//
// Drive: motorTorque (N*m, positive drives forward), brakeTorque (N*m, >= 0),
// steerAngle (degrees, positive turns right). Values are read at each
// physics step. The wheel does nothing while its body is kinematic.
//
// Suspension units follow Bullet: stiffness and damping are per kilogram of
// the body's mass, so the same numbers suit light and heavy vehicles.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsLinks.h"

namespace hv {

class Rigidbody;

class WheelCollider : public ComponentOf<WheelCollider> {
public:
    static constexpr const char* kTypeName = "WheelCollider";
    WheelCollider() = default;
    WheelCollider(const WheelCollider& other);
    ~WheelCollider() override;

    // Configuration: read when the vehicle is (re)built. Changing it on a
    // live wheel rebuilds the vehicle before the next step.
    struct Settings {
        float radius = 0.5f;
        float suspensionDistance = 0.3f;   // rest length of the suspension, m
        float suspensionStiffness = 30.f;  // per kg of body mass, 1/s^2
        float dampingCompression = 4.f;    // per kg of body mass, 1/s
        float dampingRelaxation = 5.f;
        float maxSuspensionForce = 1e6f;    // N
        float maxSuspensionTravel = 0.25f;  // m either way from rest
        float friction = 1.2f;              // tyre grip, multiplies the load
        float rollInfluence = 0.1f;         // 0: side forces act at the chassis centre (no roll)
        bool front = false;
    };
    const Settings& settings() const { return m_settings; }
    void setSettings(const Settings& s);
    Vec3 center() const { return m_center; }  // local offset of the suspension top
    void setCenter(Vec3 c);

    float motorTorque = 0.f;
    float brakeTorque = 0.f;
    float steerAngle = 0.f;
    // Same as setting motorTorque: the name the level components call.
    void ApplyMotorTorque(float torque) { motorTorque = torque; }

    // State after the last physics step.
    bool isGrounded() const { return m_link.grounded; }
    float compression() const { return m_link.compression; }  // 0 at full droop, 1 fully compressed
    Vec3 contactPoint() const { return m_link.contactPoint; }
    Vec3 contactNormal() const { return m_link.contactNormal; }
    float rpm() const { return m_link.rpm; }
    // Wheel centre and rotation (steer and spin) for drawing a wheel.
    Vec3 worldPosition() const { return m_link.worldPosition; }
    Quat worldRotation() const { return m_link.worldRotation; }
    Rigidbody* attachedRigidbody() const { return m_link.attached; }

    void reflect(Reflector& r) override {
        r.field("motorTorque", motorTorque);
        r.field("brakeTorque", brakeTorque);
        r.field("steerAngle", steerAngle);
        r.opInt("ApplyMotorTorque", [this](int t) { ApplyMotorTorque(float(t)); });
    }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void fixedUpdate() override;

    // The world's bookkeeping and the wheel's state (engine-internal,
    // PhysicsLinks.h).
    WheelLink& physicsLink() { return m_link; }
    const WheelLink& physicsLink() const { return m_link; }

private:
    void changed();

    Settings m_settings;
    Vec3 m_center;
    WheelLink m_link;
};

}  // namespace hv
