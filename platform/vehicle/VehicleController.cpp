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
    r.field("throttle", [this] { return FieldValue{m_applied.throttle}; });
    r.field("steer", [this] { return FieldValue{m_applied.steer}; });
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
}

void VehicleController::update() {
    if (keyboardEnabled) write(DrivingInput::fromKeyboard(Engine::current().input()));
    write(GamepadDrivingInput::read());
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
    if (!m_body || m_wheels.empty()) findParts();
    if (!m_body) return;
    const float dt = Time::fixedDeltaTime();
    Vec3 forward = m_body->rotation() * Vec3::forward();
    m_forwardSpeed = Vec3::dot(m_body->velocity(), forward);
    float speed = std::abs(m_forwardSpeed);

    const DrivingInput& in = m_applied;
    float drive = 0;  // -1..1 of the engine's torque
    float brake = in.brake;
    const float top = tuning.topSpeedKmh / 3.6f, reverseTop = tuning.reverseSpeedKmh / 3.6f;
    if (in.throttle > 0) {
        if (m_forwardSpeed < -0.5f)
            brake = std::max(brake, in.throttle);  // rolling back: brake first
        else
            drive = in.throttle * torqueCurve(std::max(0.f, m_forwardSpeed) / top);
    } else if (in.throttle < 0) {
        if (m_forwardSpeed > 0.5f)
            brake = std::max(brake, -in.throttle);
        else
            drive = in.throttle * torqueCurve(std::max(0.f, -m_forwardSpeed) / reverseTop);
    }
    if (in.throttle == 0 && brake == 0 && speed < 1.f) brake = 0.15f;  // parked

    int driven = 0;
    for (WheelCollider* w : m_wheels)
        if (tuning.allWheelDrive || !w->settings().front) ++driven;
    float perWheel = driven ? drive * tuning.maxMotorTorque / float(driven) : 0.f;

    // Steering lock fades with speed so that a full turn at speed is not a
    // roll-over.
    float fade = std::clamp(speed * 3.6f / std::max(1.f, tuning.steerFadeSpeedKmh), 0.f, 1.f);
    float lock = tuning.maxSteerAngle + (tuning.highSpeedSteerAngle - tuning.maxSteerAngle) * fade;
    float target = in.steer * lock;
    float step = tuning.steerRate * dt;
    m_steer += std::clamp(target - m_steer, -step, step);

    for (WheelCollider* w : m_wheels) {
        bool front = w->settings().front;
        w->motorTorque = (tuning.allWheelDrive || !front) ? perWheel : 0.f;
        w->brakeTorque = brake * tuning.brakeTorque;
        if (in.handbrake && !front) {
            w->brakeTorque = std::max(w->brakeTorque, tuning.handbrakeTorque);
            w->motorTorque = 0;
        }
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
