#include "platform/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/GamepadDrivingInput.h"

namespace hv {
namespace {

// Engine braking is gone once the pedal is this far down.
constexpr float kPedalTakesEngineBrake = 0.15f;

// Share of the peak torque at a fraction of the top speed: strong from
// rest, flat through the middle, falling to nothing at the top speed.
float torqueCurve(float x) {
    x = std::clamp(x, 0.f, 1.f);
    if (x < 0.3f) return 0.8f + x * (0.2f / 0.3f);
    float f = (x - 0.3f) / 0.7f;
    return 1.f - f * f;
}

}  // namespace

VehicleController* VehicleController::findPlayer(Scene& scene) {
    if (GameObject* p = scene.findWithTag("Player")) {
        if (auto* v = p->getComponent<VehicleController>()) return v;
        if (auto* v = p->root()->getComponent<VehicleController>(); v && v->isActiveAndEnabled()) return v;
        if (auto* v = p->getComponentInParent<VehicleController>(); v && v->isActiveAndEnabled()) return v;
    }
    return scene.findObjectOfType<VehicleController>();
}

void VehicleController::reflect(Reflector& r) {
    r.field("speedKmh", [this] { return FieldValue{speedKmh()}; });
    r.field("handsEnabled", handsEnabled);
    r.field("throttle", [this] { return FieldValue{m_applied.throttle}; });
    r.field("steer", [this] { return FieldValue{m_applied.steer}; });
    r.field("steerCommand", [this] { return FieldValue{steerCommand()}; });
    // Degrees from +Z, clockwise seen from above (right turns count up), -180..180.
    r.field("heading", [this] {
        Vec3 f = transform().forward();
        return FieldValue{std::atan2(f.x, f.z) * 57.29578f};
    });
}

void VehicleController::start() { findParts(); }

void VehicleController::onDisable() {
    // A disabled controller lets the wheels roll free.
    for (WheelCollider* w : m_wheels) {
        w->motorTorque = 0;
        w->brakeTorque = 0;
    }
}

void VehicleController::findParts() {
    m_body = gameObject().getComponent<Rigidbody>();
    m_wheels = gameObject().getComponentsInChildren<WheelCollider>();
    measureWheelbase();
}

void VehicleController::measureWheelbase() {
    float front = 0, rear = 0;
    int nf = 0, nr = 0;
    Transform& root = gameObject().transform();
    for (WheelCollider* w : m_wheels) {
        float z = root.inverseTransformPoint(w->transform().position()).z;
        (w->settings().front ? front : rear) += z;
        ++(w->settings().front ? nf : nr);
    }
    if (nf && nr) m_wheelbase = std::max(0.5f, front / float(nf) - rear / float(nr));
}

float VehicleController::steerLock(float speed, bool analog) const {
    float lock = tuning.maxSteerAngle;
    float v2 = speed * speed;
    if (v2 > 1e-4f) {
        float g = analog ? tuning.analogSteerLimitG : tuning.steerLimitG;
        float limited = std::atan(m_wheelbase * g * 9.81f / v2) * 57.29578f;
        lock = std::min(lock, limited);
    }
    return lock;
}

void VehicleController::update() {
    if (handsEnabled) {
        write(DrivingInput::fromKeyboard(Engine::current().input()));
        write(GamepadDrivingInput::read());
    }
    if (m_held) write(*m_held);
}

void VehicleController::latchInput() {
    // The first fixed step of a frame takes what the last frame's sources wrote.
    std::uint64_t frame = Time::frameCount();
    if (frame == m_latchedFrame) return;
    m_latchedFrame = frame;
    m_applied = m_pending;
    m_pending = {};
}

void VehicleController::fixedUpdate() {
    latchInput();
    if (s_inputTap) s_inputTap(*this, m_applied);
    if (!m_body || m_wheels.empty()) findParts();
    if (!m_body) return;
    const float dt = Time::fixedDeltaTime();
    Vec3 forward = m_body->rotation() * Vec3::forward();
    m_forwardSpeed = Vec3::dot(m_body->velocity(), forward);
    float speed = std::abs(m_forwardSpeed);

    const DrivingInput& in = m_applied;
    // The pedal drives in its direction, or brakes while the truck still
    // rolls the other way.
    float pedal = 0;
    float brake = in.brake;
    if (in.throttle > 0) {
        if (m_forwardSpeed < -0.5f)
            brake = std::max(brake, in.throttle);
        else
            pedal = in.throttle;
    } else if (in.throttle < 0) {
        if (m_forwardSpeed > 0.5f)
            brake = std::max(brake, -in.throttle);
        else
            pedal = in.throttle;
    }
    if (in.throttle == 0 && brake == 0 && speed < 1.f) brake = 0.15f;  // parked
    // The engine follows the pedal over throttleResponseSeconds: a pedal let
    // go does not slam the engine brake on (which would jolt the load).
    const float slew = dt / std::max(1e-3f, tuning.throttleResponseSeconds);
    m_engineLoad += std::clamp(pedal - m_engineLoad, -slew, slew);

    const float top = tuning.topSpeedKmh / 3.6f, reverseTop = tuning.reverseSpeedKmh / 3.6f;
    float drive = m_engineLoad > 0 ? m_engineLoad * torqueCurve(std::max(0.f, m_forwardSpeed) / top)
                                   : m_engineLoad * torqueCurve(std::max(0.f, -m_forwardSpeed) / reverseTop);
    // Losses against the motion, N: rolling resistance (faded out at a
    // crawl, where the parking brake holds) and engine braking, which the
    // first touch of the pedal takes away.
    const float mass = m_body->mass();
    const float closed = std::clamp(1.f - std::abs(m_engineLoad) / kPedalTakesEngineBrake, 0.f, 1.f);
    float retard = mass * 9.81f * tuning.rollingResistance * std::min(1.f, speed / 0.5f) +
                   closed * mass * tuning.engineBraking * speed;
    if (m_forwardSpeed < 0) retard = -retard;

    int driven = 0;
    for (WheelCollider* w : m_wheels)
        if (tuning.allWheelDrive || !w->settings().front) ++driven;

    m_ramp.rampSeconds = tuning.steerRampSeconds;
    m_ramp.returnSeconds = tuning.steerReturnSeconds;
    m_steer = m_ramp.step(in.steer, in.analogSteer, dt) * steerLock(speed, in.analogSteer);

    // A wheel with engine torque ignores its brake, so a braking truck's
    // driven wheels carry the losses in their brakes instead.
    const bool braking = brake > 0 || in.handbrake;
    for (WheelCollider* w : m_wheels) {
        bool front = w->settings().front;
        bool drives = (tuning.allWheelDrive || !front) && driven > 0;
        float r = w->settings().radius;
        float losses = drives ? retard * r / float(driven) : 0.f;
        w->motorTorque = drives && !braking ? drive * tuning.maxMotorTorque / float(driven) - losses : 0.f;
        w->brakeTorque = brake * tuning.brakeTorque + (braking ? std::abs(losses) : 0.f);
        if (in.handbrake && !front) w->brakeTorque = std::max(w->brakeTorque, tuning.handbrakeTorque);
        w->steerAngle = front ? m_steer : 0.f;
    }
    applyAntiRoll();
}

void VehicleController::applyAntiRoll() {
    if (tuning.antiRoll <= 0 || m_body->isKinematic()) return;
    // Axles: wheels at the same distance along the truck, left and right.
    std::map<int, std::pair<WheelCollider*, WheelCollider*>> axles;
    Transform& root = gameObject().transform();
    for (WheelCollider* w : m_wheels) {
        Vec3 local = root.inverseTransformPoint(w->transform().position());
        auto& axle = axles[int(std::lround(local.z * 10))];
        (local.x < 0 ? axle.first : axle.second) = w;
    }
    Vec3 up = m_body->rotation() * Vec3::up();
    for (auto& [z, axle] : axles) {
        auto [left, right] = axle;
        if (!left || !right) continue;
        float force = (left->compression() - right->compression()) * tuning.antiRoll;
        if (left->isGrounded()) m_body->addForceAtPosition(up * force, left->worldPosition());
        if (right->isGrounded()) m_body->addForceAtPosition(up * -force, right->worldPosition());
    }
}

}  // namespace hv
