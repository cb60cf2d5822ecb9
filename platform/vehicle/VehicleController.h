#pragma once
// The truck's driving: reads the driving input and turns it into wheel
// torques, brakes and steering on the WheelColliders below its object (a
// raycast vehicle on the object's Rigidbody).
//
// Input: sources write into the pending record during a frame (update);
// the fixed steps of the next frame drive with it. The controller itself
// adds the keyboard (when `keyboardEnabled`), the gamepad and any held
// input. A held input (holdInput) stands until released: the scenario
// runner's "drive" and the autopilot use it.
//
// Driving model:
//   engine  torque(v) = maxMotorTorque * curve(v / topSpeed), spread over the
//           driven wheels; nothing beyond the top speed. Throttle below 0
//           brakes while rolling forward, then reverses up to reverseSpeed.
//   brakes  brakeTorque on all wheels, handbrakeTorque on the rear ones; a
//           truck left alone below 1 m/s is held by a light parking brake.
//   steer   the lock shrinks with speed, from maxSteerAngle at rest to
//           highSpeedSteerAngle at steerFadeSpeed, and moves at steerRate.
//   anti-roll per axle: the body is pushed up over the more compressed
//           wheel and down over the other, force = antiRoll * difference of
//           their compressions, as a roll bar would.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/vehicle/DrivingInput.h"

namespace hv {

class Rigidbody;
class Scene;
class WheelCollider;

struct VehicleTuning {
    float maxMotorTorque = 6000.f;  // N*m, all driven wheels together
    float topSpeedKmh = 90.f;
    float reverseSpeedKmh = 20.f;
    float brakeTorque = 9000.f;        // N*m per wheel at full brake
    float handbrakeTorque = 12000.f;   // N*m per rear wheel
    float maxSteerAngle = 35.f;        // degrees at rest
    float highSpeedSteerAngle = 12.f;  // degrees at steerFadeSpeedKmh and above
    float steerFadeSpeedKmh = 60.f;
    float steerRate = 90.f;      // degrees per second
    float antiRoll = 40000.f;    // N per unit of compression difference
    bool allWheelDrive = false;  // else the rear wheels drive
};

class VehicleController : public ComponentOf<VehicleController> {
public:
    static constexpr const char* kTypeName = "VehicleController";
    VehicleController() = default;
    // Configuration only: a copy finds its own body and wheels.
    VehicleController(const VehicleController& o)
        : ComponentOf<VehicleController>(o), tuning(o.tuning), keyboardEnabled(o.keyboardEnabled) {}

    VehicleTuning tuning;
    bool keyboardEnabled = true;

    // Adds a source's share to the input of the coming frame.
    void write(const DrivingInput& part) { m_pending.accumulate(part.clamped()); }
    // Holds an input until released (scenario runner, autopilot).
    void holdInput(const DrivingInput& input) { m_held = input.clamped(); }
    void releaseInput() { m_held.reset(); }
    bool inputHeld() const { return m_held.has_value(); }
    // The input the physics steps drive with now.
    const DrivingInput& input() const { return m_applied; }

    float forwardSpeed() const { return m_forwardSpeed; }  // m/s along the truck, < 0 backwards
    float speedKmh() const { return m_forwardSpeed * 3.6f; }
    float steerAngle() const { return m_steer; }  // degrees, current
    bool hornPressed() const { return m_applied.horn; }
    const std::vector<WheelCollider*>& wheels() const { return m_wheels; }
    Rigidbody* body() const { return m_body; }

    // The scene's player truck: the controller on the active object tagged
    // "Player" (or on its root), else the first active controller.
    static VehicleController* findPlayer(Scene& scene);

    void reflect(Reflector& r) override;
    void start() override;
    void update() override;
    void fixedUpdate() override;
    void onDisable() override;

private:
    void findParts();
    void latchInput();
    void applyAntiRoll();

    Rigidbody* m_body = nullptr;
    std::vector<WheelCollider*> m_wheels;
    DrivingInput m_pending, m_applied;
    std::optional<DrivingInput> m_held;
    std::uint64_t m_latchedFrame = ~0ull;
    float m_forwardSpeed = 0;
    float m_steer = 0;
};

}  // namespace hv
