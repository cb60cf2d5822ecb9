#pragma once
// The truck's driving: reads the driving input and turns it into wheel
// torques, brakes and steering on the WheelColliders below its object (a
// raycast vehicle on the object's Rigidbody).
//
// Input: sources write into the pending record during a frame (update);
// the fixed steps of the next frame drive with it. The controller itself
// adds the keyboard and the gamepad (the player's hands, while
// `handsEnabled`: the game turns them off while no driving display is up)
// and any held
// input. A held input (holdInput) stands until released: the scenario
// runner's "drive" and the autopilot use it.
//
// Driving model:
//   engine  torque(v) = load * maxMotorTorque * curve(v / topSpeed), spread
//           over the driven wheels; nothing beyond the top speed. The load
//           follows the pedal within throttleResponseSeconds. Throttle below
//           0 brakes while rolling forward, then reverses up to reverseSpeed.
//   losses  the driven wheels hold back by rollingResistance * weight and,
//           with the pedal up, engineBraking * speed per kg (a light touch of
//           the pedal takes it away): a truck let go at 50 km/h rolls to rest
//           within about a hundred metres on the flat, sooner uphill.
//   brakes  brakeTorque on all wheels, handbrakeTorque on the rear ones; a
//           truck left alone below 1 m/s is held by a light parking brake.
//   steer   digital steering (keys, d-pad, arrow pads, held inputs) eases
//           toward its target (SteeringRamp); analog steering (stick, wheel,
//           tilt) passes through. The result is a share of the lock, which
//           is maxSteerAngle at rest and shrinks with speed so that full
//           lock asks for no more sideways pull than steerLimitG (digital:
//           a held key makes a curve the load stands) or analogSteerLimitG
//           (analog: the player says how much; all of it is as much as the
//           tyres give). Bicycle model: pull = v^2 tan(lock) / wheelbase.
//   anti-roll per axle: the body is pushed up over the more compressed
//           wheel and down over the other, force = antiRoll * difference of
//           their compressions, as a roll bar would.
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/vehicle/DrivingInput.h"
#include "platform/vehicle/SteeringRamp.h"

namespace hv {

class Rigidbody;
class Scene;
class WheelCollider;

struct VehicleTuning {
    float maxMotorTorque = 6000.f;  // N*m, all driven wheels together
    float topSpeedKmh = 90.f;
    float reverseSpeedKmh = 20.f;
    float brakeTorque = 4000.f;            // N*m per wheel at full brake
    float handbrakeTorque = 12000.f;       // N*m per rear wheel
    float throttleResponseSeconds = 0.3f;  // the engine from idle to full torque and back
    float engineBraking = 0.09f;           // 1/s: deceleration per m/s of speed, throttle released
    float rollingResistance = 0.015f;      // share of the weight
    float maxSteerAngle = 35.f;            // degrees at rest
    float steerLimitG = 0.3f;              // sideways pull of full lock at speed, digital steering, in g
    float analogSteerLimitG = 0.9f;        // the same for a stick or wheel (about the tyres' grip)
    float steerRampSeconds = 0.4f;         // digital steering, centre to full lock
    float steerReturnSeconds = 0.15f;      // and back
    float antiRoll = 40000.f;              // N per unit of compression difference
    bool allWheelDrive = false;            // else the rear wheels drive
};

class VehicleController : public ComponentOf<VehicleController> {
public:
    static constexpr const char* kTypeName = "VehicleController";
    VehicleController() = default;
    // Configuration only: a copy finds its own body and wheels.
    VehicleController(const VehicleController& o)
        : ComponentOf<VehicleController>(o), tuning(o.tuning), handsEnabled(o.handsEnabled) {}

    VehicleTuning tuning;
    bool handsEnabled = true;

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
    // The engine's share of its torque now, -1..1 (< 0 reversing): the
    // pedal, eased.
    float engineLoad() const { return m_engineLoad; }
    float steerAngle() const { return m_steer; }  // degrees, current
    // Share of the lock the wheels are turned to, -1..1, after easing.
    float steerCommand() const { return m_ramp.value(); }
    // Full lock in degrees at `speed` (m/s, either direction), for digital
    // or analog steering.
    float steerLock(float speed, bool analog = false) const;
    // Front axle to the middle of the rear ones, m (from the wheels).
    float wheelbase() const { return m_wheelbase; }
    bool hornPressed() const { return m_applied.horn; }
    const std::vector<WheelCollider*>& wheels() const { return m_wheels; }
    Rigidbody* body() const { return m_body; }

    // Runs at every fixed step with the input that step drives with: a
    // recorded run reads it, its playback writes the recorded one in its
    // place. One tap for every controller; nullptr removes it.
    using InputTap = std::function<void(VehicleController&, DrivingInput&)>;
    static void setInputTap(InputTap tap) { s_inputTap = std::move(tap); }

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
    void measureWheelbase();

    static inline InputTap s_inputTap;

    Rigidbody* m_body = nullptr;
    std::vector<WheelCollider*> m_wheels;
    DrivingInput m_pending, m_applied;
    std::optional<DrivingInput> m_held;
    std::uint64_t m_latchedFrame = ~0ull;
    float m_forwardSpeed = 0;
    float m_steer = 0;
    float m_wheelbase = 4.f;
    float m_engineLoad = 0;
    SteeringRamp m_ramp;
};

}  // namespace hv
