#pragma once
// A flat test ground, a truck on it and a load of twelve pieces on its bed,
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

// Twelve pieces: six crates on the bed, and on top of them two smaller
// crates, two standing barrels and two logs.
inline void load(hv::Scene& s, Rig& rig, float mass) {
    const auto& b = rig.build();
    hv::GameObject* spot = rig.truck->find("cargoSpawnPoint");
    Vec3 c = rig.truck->transform().transformPoint(spot->transform().localPosition());
    float third = (b.length - b.cabLength - 0.1f) / 3.f;
    auto& holder = s.createObject("cargo");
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
    for (float x : {-0.4f, 0.4f})
        rig.cargo.push_back(
            &hv::CargoPieces::log(s, &holder, {x, top + 0.22f, c.z + third}, 0.2f, 1.1f, mass));
}

inline std::function<void(hv::Scene&)> scene(Rig& rig, int truckNo, bool withCargo, float cargoMass = 10.f,
                                             std::function<void(hv::Scene&)> extra = {}) {
    return [&rig, truckNo, withCargo, cargoMass, extra](hv::Scene& s) {
        ground(s);
        rig.truckNo = truckNo;
        rig.truck = &hv::buildTruck(s, truckNo);
        rig.controller = rig.truck->getComponent<hv::VehicleController>();
        rig.body = rig.truck->getComponent<hv::Rigidbody>();
        if (withCargo) load(s, rig, cargoMass);
        if (extra) extra(s);
    };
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

// Full throttle up to `kmh`, then just enough to hold it.
inline float cruise(const Rig& rig, float kmh) {
    float v = rig.controller->speedKmh();
    return v < kmh - 1 ? 1.f : (v < kmh ? 0.3f : 0.f);
}

}  // namespace truckfix
