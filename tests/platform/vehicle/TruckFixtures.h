#pragma once
// A flat test ground, a truck on it and a load on its bed (stacked twelve
// pieces, or one layer as the game loads it),
// plus a driver that holds the truck's input from one frame to the next.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/CargoPieces.h"
#include "platform/vehicle/TruckBuilder.h"
#include "platform/vehicle/TruckBuilds.h"
#include "platform/vehicle/VehicleController.h"

namespace truckfix {

using hv::Vec3;

struct Rig {
    hv::GameObject* truck = nullptr;
    hv::VehicleController* controller = nullptr;
    hv::Rigidbody* body = nullptr;
    std::vector<hv::GameObject*> cargo;
    int truckNo = 1;

    const hv::TruckBuild& build() const { return hv::TruckBuilds::shared().get(truckNo); }

    // Pieces still lying on the bed (in the truck's frame, above the bed's
    // top and within its outline).
    int cargoOnBed() const {
        const auto& b = build();
        int n = 0;
        for (auto* p : cargo) {
            Vec3 l = truck->transform().inverseTransformPoint(p->transform().position());
            if (std::abs(l.x) < b.width * 0.5f + 0.1f && l.y > b.bedHeight - 0.05f &&
                std::abs(l.z) < b.length * 0.5f)
                ++n;
        }
        return n;
    }
    float rollDegrees() const {
        Vec3 up = truck->transform().up();
        return std::acos(std::clamp(up.y, -1.f, 1.f)) * 180.f / 3.14159265f;
    }
};

// A flat ground whose top is y = 0, 2 km across.
inline void ground(hv::Scene& s) {
    auto& g = s.createObject("road");
    g.setTag("Ground");
    g.addComponent<hv::BoxCollider>(Vec3{2000, 1, 2000});
    g.transform().setPosition({0, -0.5f, 0});
}

enum class Load {
    None,
    Stacked,  // twelve pieces: six crates, and on them two crates, two barrels, two logs
    Single,   // one layer as the game loads it: two crates and four standing barrels
};

inline void load(hv::Scene& s, Rig& rig, Load kind, float mass) {
    const auto& b = rig.build();
    hv::GameObject* spot = rig.truck->find("cargoSpawnPoint");
    Vec3 c = rig.truck->transform().transformPoint(spot->transform().localPosition());
    auto& holder = s.createObject("cargo");
    if (kind == Load::Single) {
        for (float x : {-0.56f, 0.56f})
            rig.cargo.push_back(
                &hv::CargoPieces::crate(s, &holder, {x, c.y + 0.51f, c.z + 1.f}, {1.f, 1.f, 1.f}, mass));
        for (float z : {-0.3f, -1.3f})
            for (float x : {-0.5f, 0.5f})
                rig.cargo.push_back(
                    &hv::CargoPieces::barrel(s, &holder, {x, c.y + 0.51f, c.z + z}, 0.35f, 1.f, mass));
        return;
    }
    if (kind != Load::Stacked) return;
    float third = (b.length - b.cabLength - 0.1f) / 3.f;
    for (int i = 0; i < 3; ++i)
        for (int side = 0; side < 2; ++side)
            rig.cargo.push_back(
                &hv::CargoPieces::crate(s, &holder,
                                        {side ? 0.55f : -0.55f, c.y + 0.41f, c.z + float(i - 1) * third},
                                        {1.0f, 0.8f, 1.1f}, mass));
    float top = c.y + 0.8f;
    for (float x : {-0.55f, 0.55f})
        rig.cargo.push_back(
            &hv::CargoPieces::crate(s, &holder, {x, top + 0.37f, c.z - third}, {0.9f, 0.7f, 1.0f}, mass));
    for (float x : {-0.5f, 0.5f})
        rig.cargo.push_back(&hv::CargoPieces::barrel(s, &holder, {x, top + 0.47f, c.z}, 0.3f, 0.9f, mass));
    // Logs roll: they ride side by side in a bunk, as on a timber truck.
    hv::CargoPieces::bunk(s, &holder, {0, top + 0.06f, c.z + third}, {1.f, 0.1f, 0.9f}, 0.25f, mass);
    for (float x : {-0.2f, 0.2f})
        rig.cargo.push_back(
            &hv::CargoPieces::log(s, &holder, {x, top + 0.32f, c.z + third}, 0.2f, 1.1f, mass));
}

inline std::function<void(hv::Scene&)> scene(Rig& rig, int truckNo, Load cargo, float cargoMass = 10.f,
                                             std::function<void(hv::Scene&)> extra = {}) {
    return [&rig, truckNo, cargo, cargoMass, extra](hv::Scene& s) {
        ground(s);
        rig.truckNo = truckNo;
        rig.truck = &hv::buildTruck(s, truckNo);
        rig.controller = rig.truck->getComponent<hv::VehicleController>();
        rig.body = rig.truck->getComponent<hv::Rigidbody>();
        load(s, rig, cargo, cargoMass);
        if (extra) extra(s);
    };
}
inline std::function<void(hv::Scene&)> scene(Rig& rig, int truckNo, bool withCargo, float cargoMass = 10.f,
                                             std::function<void(hv::Scene&)> extra = {}) {
    return scene(rig, truckNo, withCargo ? Load::Stacked : Load::None, cargoMass, std::move(extra));
}

// Runs `seconds` of frames; before each frame `drive` gives the input.
inline void drive(hvtest::TestEngine& t, Rig& rig, float seconds,
                  const std::function<hv::DrivingInput(float time)>& input) {
    int frames = int(std::lround(seconds * 60.f));
    for (int i = 0; i < frames; ++i) {
        rig.controller->holdInput(input(float(i) / 60.f));
        t.frames(1);
    }
}

// A driver holding a bend of `g` lateral acceleration at the truck's speed
// for `seconds`; returns the mean and the peak it reached (in g), measured
// from the heading's rate of turn after the first two seconds.
struct Bend {
    float mean = 0, peak = 0, maxRoll = 0;
};
inline Bend bend(hvtest::TestEngine& t, Rig& rig, float g, float kmh, float seconds) {
    const float wanted = g * 9.81f / (kmh / 3.6f);  // rad/s
    Vec3 last = rig.truck->transform().forward();
    float steer = 0, sum = 0;
    int samples = 0;
    Bend out;
    for (int i = 0; i < int(seconds * 60); ++i) {
        Vec3 f = rig.truck->transform().forward();
        float yawRate = std::atan2(Vec3::cross(last, f).y, Vec3::dot(last, f)) * 60.f;
        last = f;
        steer = std::clamp(steer + 0.02f * (wanted - yawRate) / wanted, 0.f, 1.f);
        float v = rig.controller->speedKmh();
        rig.controller->holdInput({v < kmh - 1 ? 1.f : (v < kmh ? 0.3f : 0.f), steer});
        t.frames(1);
        if (i > 120) {
            float lateral = std::abs(yawRate * rig.controller->forwardSpeed()) / 9.81f;
            out.peak = std::max(out.peak, lateral);
            out.maxRoll = std::max(out.maxRoll, rig.rollDegrees());
            sum += lateral;
            ++samples;
        }
    }
    out.mean = samples ? sum / float(samples) : 0;
    return out;
}

// Full throttle up to near `kmh`, then an easing foot that holds it.
inline float cruise(const Rig& rig, float kmh) {
    float v = rig.controller->speedKmh();
    return v < kmh - 4 ? 1.f : std::clamp(0.25f + 0.2f * (kmh - v), 0.f, 1.f);
}

// Heading of the truck, degrees, + to the right (clockwise from above).
inline float yaw(const Rig& rig) {
    Vec3 f = rig.truck->transform().forward();
    return std::atan2(f.x, f.z) * 180.f / 3.14159265f;
}

// Holds `input` until the truck is at rest (or `limit` seconds have gone);
// returns the distance it covered, m.
inline float distanceToRest(hvtest::TestEngine& t, Rig& rig, hv::DrivingInput input, float limit = 60) {
    Vec3 from = rig.truck->transform().position();
    for (int i = 0; i < int(limit * 60) && std::abs(rig.controller->speedKmh()) > 0.3f; ++i) {
        rig.controller->holdInput(input);
        t.frames(1);
    }
    return Vec3::distance(from, rig.truck->transform().position());
}

// Full throttle from where the truck is until `kmh`; returns the seconds.
inline float timeTo(hvtest::TestEngine& t, Rig& rig, float kmh, float limit = 60) {
    int frames = 0;
    for (; frames < int(limit * 60) && rig.controller->speedKmh() < kmh; ++frames) {
        rig.controller->holdInput({1, 0});
        t.frames(1);
    }
    return float(frames) / 60.f;
}

// Turns the heading by `degrees` (signed) with the steering key held and the
// speed held at `kmh`; returns false if it took longer than `limit` seconds.
inline bool heldTurn(hvtest::TestEngine& t, Rig& rig, float degrees, float kmh, float limit = 30) {
    float start = yaw(rig), turned = 0, last = start;
    for (int i = 0; i < int(limit * 60); ++i) {
        rig.controller->holdInput({cruise(rig, kmh), degrees > 0 ? 1.f : -1.f});
        t.frames(1);
        float y = yaw(rig);
        turned += std::remainder(y - last, 360.f);
        last = y;
        if (std::abs(turned) >= std::abs(degrees)) return true;
    }
    return false;
}

// Radius of the circle the truck settles on with the steering key held at
// `kmh` (m), from its speed over its rate of turn.
inline float heldTurnRadius(hvtest::TestEngine& t, Rig& rig, float kmh) {
    drive(t, rig, 20, [&](float) { return hv::DrivingInput{cruise(rig, kmh), 0}; });
    drive(t, rig, 2, [&](float) { return hv::DrivingInput{cruise(rig, kmh), 1}; });
    float turned = 0, travelled = 0, last = yaw(rig);
    for (int i = 0; i < 6 * 60; ++i) {
        rig.controller->holdInput({cruise(rig, kmh), 1});
        t.frames(1);
        float y = yaw(rig);
        turned += std::remainder(y - last, 360.f) * 3.14159265f / 180.f;
        last = y;
        travelled += std::abs(rig.controller->forwardSpeed()) / 60.f;
    }
    return travelled / std::max(1e-3f, std::abs(turned));
}

}  // namespace truckfix
