/*
 * Drives a car along its route at a speed that gives way to the player's truck. start keeps the
 * route's speed as the cruise speed and picks a look; fixedUpdate gets a target from allowedSpeed,
 * moves m_speed towards it and hands it to the RouteFollower; lateUpdate turns the wheels and sets
 * the brake lights to match. Route, wheels and lamps are each optional, and without a route the
 * speed step is skipped.
 */
#include "world/TrafficCar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/packages/RouteFollower.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/DrawnWheels.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleLights.h"

namespace {

// FNV-1a: the same name gives the same car in every run.
std::uint32_t hashOf(const std::string& s) {
    std::uint32_t h = 2166136261u;
    // The product wraps at 32 bits, which is well defined for unsigned numbers.
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

}  // namespace

void TrafficCar::start() {
    m_route = gameObject().getComponent<hv::RouteFollower>();
    m_cruise = m_speed = m_route ? m_route->speed : 0.f;
    // Gives the first lateUpdate a heading to compare with; otherwise it would see a false turn.
    m_lastForward = transform().forward();
    if (hv::GameObject* w = gameObject().find("wheels")) m_wheels = w->getComponent<hv::DrawnWheels>();
    if (hv::GameObject* l = gameObject().find("lamps")) m_lights = l->getComponent<hv::VehicleLights>();
    if (looks.empty()) return;
    // The remainder keeps the index inside looks; adding or removing a look can change which one a
    // name gets.
    m_look = int(hashOf(gameObject().name()) % looks.size());
    dress(looks[std::size_t(m_look)]);
}

void TrafficCar::dress(const Look& look) {
    auto meshOf = [this](const char* part, const std::shared_ptr<hv::Mesh>& mesh) {
        if (hv::GameObject* o = gameObject().find(part))
            if (auto* r = o->getComponent<hv::MeshRenderer>()) r->setMesh(mesh);
    };
    meshOf("body", look.body);
    meshOf("lamps", look.lamps);
    if (auto* box = gameObject().getComponent<hv::BoxCollider>()) {
        box->setSize(look.size);
        // Lifted by half the height, so the box stands on the object's origin instead of being
        // sunk halfway below it.
        box->setCenter({0, look.size.y * 0.5f, 0});
    }
    m_wheelbase = look.wheelbase;
    if (!m_wheels) return;
    if (auto* mi = m_wheels->gameObject().getComponent<hv::MeshInstances>()) {
        mi->setMesh(look.wheel);
        mi->clear();
    }
    m_wheels->wheels.clear();
    // Front axle first, then the rear one: a front axle at 1.4 with a wheelbase of 2.6 puts the
    // rear at -1.2.
    for (float z : {look.frontAxle, look.frontAxle - look.wheelbase})
        for (float side : {-1.f, 1.f}) {
            hv::DrawnWheels::Wheel w{{side * look.track * 0.5f, look.wheelRadius, z},
                                     look.wheelRadius,
                                     side < 0};
            w.steerShare = z == look.frontAxle ? 1.f : 0.f;
            m_wheels->addWheel(w);
        }
}

float TrafficCar::allowedSpeed() {
    // The truck is looked for again now and then: it is chosen, and shown,
    // after the traffic starts.
    if ((!m_player || !m_player->activeInHierarchy()) && hv::Time::frameCount() % 30 == 0) {
        auto* vc = hv::VehicleController::findPlayer(scene());
        m_player = vc ? &vc->gameObject() : nullptr;
    }
    if (!m_player || !m_player->activeInHierarchy()) return m_cruise;
    hv::Vec3 d = m_player->transform().position() - transform().position();
    // Measured between the two objects' origins, not their bumpers, so gap has to cover the
    // lengths in between.
    float along = hv::Vec3::dot(d, transform().forward()), across = hv::Vec3::dot(d, transform().right());
    // A truck behind, level with the car or too far to the side does not slow it.
    if (along <= 0 || std::fabs(across) > kLane) return m_cruise;
    // The speed from which a steady braking stops at the gap (half a metre
    // short of it counts as there: no creeping up on it).
    float room = std::max(0.f, along - gap - 0.5f);
    // From v squared = 2 x braking x distance: a braking of 2 with 9 metres of room would allow 6
    // metres per second, and no room gives 0.
    return std::min(m_cruise, std::sqrt(2 * kEasy * room));
}

void TrafficCar::fixedUpdate() {
    if (!m_route) return;
    float target = allowedSpeed();
    const float dt = hv::Time::fixedDeltaTime();
    float before = m_speed;
    if (target < m_speed)
        m_speed = std::max(target, m_speed - kBrake * dt);
    else
        m_speed = std::min(target, m_speed + kAccelerate * dt);
    // The second condition keeps the lights on while the car stands behind the truck, where its
    // speed no longer falls.
    m_braking = m_speed < before - 1e-4f || (m_speed < 0.3f && target < m_cruise);
    m_route->speed = m_speed;
}

void TrafficCar::lateUpdate() {
    const float dt = hv::Time::deltaTime();
    hv::Vec3 f = transform().forward();
    if (dt > 0 && m_wheels) {
        // Front wheels turned as far as the bend asks: a bicycle's lock for
        // the rate of turn at this speed.
        float turn = std::atan2(hv::Vec3::cross(m_lastForward, f).y, hv::Vec3::dot(m_lastForward, f)) / dt;
        // A wheelbase of 2.6 turning 0.5 radians per second at 5 metres per second gives
        // atan(0.26), about 14.6 degrees. The floor of 1 on the speed avoids dividing by zero at a
        // standstill.
        float lock = std::atan(m_wheelbase * turn / std::max(m_speed, 1.f)) * 180.f / hv::kPi;
        m_wheels->steer = std::clamp(lock, -35.f, 35.f);
    }
    m_lastForward = f;
    if (m_lights) m_lights->braking = m_braking;
}

void TrafficCar::reflect(hv::Reflector& r) {
    r.field("gap", gap);
    r.field("look", [this] { return hv::FieldValue{m_look}; });
    r.field("speed", [this] { return hv::FieldValue{m_speed}; });
    r.field("braking", [this] { return hv::FieldValue{m_braking}; });
}
