// How each truck starts, coasts, brakes and turns on flat ground, and how
// digital steering eases in. The figures are printed as the table the
// README quotes (build/tests/test_platform --gtest_filter='HandlingTest.*').
#include <gtest/gtest.h>

#include <cstdio>

#include "TruckFixtures.h"
#include "platform/core/Engine.h"
#include "platform/vehicle/GamepadDrivingInput.h"
#include "platform/vehicle/SteeringRamp.h"

namespace {

using hv::DrivingInput;
using hv::Vec3;
using truckfix::Rig;

constexpr float kGravity = 9.81f;

struct Figures {
    float zeroTo50 = 0;  // s
    float coast = 0;     // m from 50 km/h to rest, throttle released
    float braking = 0;   // m from 50 km/h to rest, full brake
    float radius20 = 0;  // m, steering key held at 20 km/h
    float radius50 = 0;  // m, the same at 50 km/h
};

Figures measure(int truckNo) {
    Figures f;
    {
        Rig rig;
        hvtest::TestEngine t(truckfix::scene(rig, truckNo, false));
        t.seconds(1);
        f.zeroTo50 = truckfix::timeTo(t, rig, 50);
        f.coast = truckfix::distanceToRest(t, rig, {0, 0});
    }
    {
        Rig rig;
        hvtest::TestEngine t(truckfix::scene(rig, truckNo, false));
        t.seconds(1);
        truckfix::timeTo(t, rig, 50);
        f.braking = truckfix::distanceToRest(t, rig, {0, 0, 1});
    }
    for (float kmh : {20.f, 50.f}) {
        Rig rig;
        hvtest::TestEngine t(truckfix::scene(rig, truckNo, false));
        (kmh < 30 ? f.radius20 : f.radius50) = truckfix::heldTurnRadius(t, rig, kmh);
    }
    return f;
}

TEST(HandlingTest, EachTruckStartsStopsAndTurnsLikeALoadedTruck) {
    // Ranges a player feels: a brisk but heavy start, a long roll when the
    // throttle is released, a firm stop, and a held key that makes a curve
    // the load stands. Heavier trucks are slower to start and to stop.
    std::printf(
        "| truck | mass | 0-50 km/h | coasting from 50 | braking from 50 | turn radius, key held, 20 km/h | at 50 km/h |\n");
    std::printf("|---|---|---|---|---|---|---|\n");
    Figures previous;
    for (int no = 1; no <= 4; ++no) {
        const hv::TruckBuild& b = hv::TruckBuilds::shared().get(no);
        Figures f = measure(no);
        std::printf("| %s | %.0f kg | %.1f s | %.0f m | %.1f m | %.1f m | %.0f m |\n", b.name.c_str(), b.mass,
                    f.zeroTo50, f.coast, f.braking, f.radius20, f.radius50);
        EXPECT_GT(f.zeroTo50, 5.f) << b.name;
        EXPECT_LT(f.zeroTo50, 14.f) << b.name;
        EXPECT_GE(f.coast, 80.f) << b.name;
        EXPECT_LE(f.coast, 150.f) << b.name;
        EXPECT_LE(f.braking, 25.f) << b.name;
        EXPECT_GT(f.braking, 10.f) << b.name << ": a truck, not a sports car";
        // Held keys: sideways pull v^2 / r stays well under what the load stands
        // (about 0.45 g), at either speed.
        const float v20 = 20 / 3.6f, v50 = 50 / 3.6f;
        EXPECT_LT(v20 * v20 / f.radius20 / kGravity, 0.36f) << b.name;
        EXPECT_LT(v50 * v50 / f.radius50 / kGravity, 0.36f) << b.name;
        EXPECT_GT(v50 * v50 / f.radius50 / kGravity, 0.2f) << b.name << ": still a real curve";
        if (no > 1) {
            EXPECT_GT(f.zeroTo50, previous.zeroTo50) << b.name << " is heavier: slower to start";
            EXPECT_GT(f.coast, previous.coast) << b.name << " is heavier: rolls further";
            EXPECT_GT(f.braking, previous.braking) << b.name << " is heavier: stops later";
        }
        previous = f;
    }
}

TEST(HandlingTest, CoastingUphillStopsSooner) {
    auto coastOn = [](float gradeDegrees) {
        Rig rig;
        hvtest::TestEngine t([&](hv::Scene& s) {
            auto& g = s.createObject("slope");
            g.addComponent<hv::BoxCollider>(Vec3{60, 1, 2000});
            // Rising toward +Z, its top through the origin.
            g.transform().setRotation(hv::Quat::euler(-gradeDegrees, 0, 0));
            g.transform().setPosition(g.transform().rotation() * Vec3{0, -0.5f, 0});
            rig.truck = &hv::buildTruck(s, 1, {{0, 0.3f, 0}, hv::Quat::euler(-gradeDegrees, 0, 0)});
            rig.controller = rig.truck->getComponent<hv::VehicleController>();
            rig.body = rig.truck->getComponent<hv::Rigidbody>();
        });
        t.seconds(1);
        truckfix::timeTo(t, rig, 50);
        return truckfix::distanceToRest(t, rig, {0, 0});
    };
    float flat = coastOn(0), uphill = coastOn(3);
    EXPECT_LT(uphill, flat * 0.8f);
    // A 3-degree grade adds g sin(3) = 0.51 m/s^2 to the losses.
    EXPECT_GT(uphill, 30.f);
}

TEST(HandlingTest, HeldKeysEaseTheWheelInAndOutAndTheStickPassesThrough) {
    Rig rig;
    hvtest::TestEngine t(truckfix::scene(rig, 1, false));
    t.seconds(1);
    auto& input = t.engine().input();
    input.setKey(hv::Key::Right, true);
    t.seconds(0.2f);
    // The key's input is 1 at once; the wheel is half-way after 0.2 s.
    EXPECT_FLOAT_EQ(rig.controller->input().steer, 1.f);
    EXPECT_NEAR(rig.controller->steerCommand(), 0.5f, 0.05f);
    t.seconds(0.3f);
    EXPECT_FLOAT_EQ(rig.controller->steerCommand(), 1.f);
    EXPECT_NEAR(rig.controller->steerAngle(), rig.build().handling.maxSteerAngle, 0.5f)
        << "at rest: full lock";
    input.setKey(hv::Key::Right, false);
    t.seconds(0.2f);
    EXPECT_FLOAT_EQ(rig.controller->steerCommand(), 0.f) << "back faster than it went";
    // The held input of scripts and the autopilot eases in the same way.
    rig.controller->holdInput({0, -1});
    t.seconds(0.1f);
    EXPECT_LT(rig.controller->steerCommand(), -0.1f);
    EXPECT_GT(rig.controller->steerCommand(), -0.4f);
    rig.controller->releaseInput();
    t.seconds(0.5f);
    // A stick is where the hand put it, from the first frame it counts.
    hv::GamepadDrivingInput::setAxes(1, 0, 0);
    t.frames(2);
    EXPECT_FLOAT_EQ(rig.controller->steerCommand(), 1.f);
    hv::GamepadDrivingInput::setAxes(0, 0, 0);
    t.frames(2);
    EXPECT_FLOAT_EQ(rig.controller->steerCommand(), 0.f);
    hv::GamepadDrivingInput::disconnect();
}

TEST(HandlingTest, TheLockShrinksWithSpeedMoreForKeysThanForAStick) {
    Rig rig;
    hvtest::TestEngine t(truckfix::scene(rig, 1, false));
    t.frames(1);
    const auto& h = rig.build().handling;
    const float wheelbase = rig.controller->wheelbase();
    EXPECT_NEAR(wheelbase, rig.build().wheelbase, 0.01f);
    struct Case {
        const char* why;
        float kmh;
        bool analog;
        float wantDegrees;
    };
    auto pull = [&](float kmh, float g) {
        float v = kmh / 3.6f;
        return std::min(h.maxSteerAngle, std::atan(wheelbase * g * kGravity / (v * v)) * 180.f / 3.14159265f);
    };
    const Case cases[] = {
        {"at rest: the whole lock", 0, false, h.maxSteerAngle},
        {"walking pace: still the whole lock", 5, false, h.maxSteerAngle},
        {"20 km/h, key: limited to its pull", 20, false, pull(20, h.steerLimitG)},
        {"50 km/h, key", 50, false, pull(50, h.steerLimitG)},
        {"50 km/h, stick: the tyres' grip", 50, true, pull(50, h.analogSteerLimitG)},
        {"backing up counts the same", -20, false, pull(20, h.steerLimitG)},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(rig.controller->steerLock(std::abs(c.kmh) / 3.6f, c.analog), c.wantDegrees, 1e-3f)
            << c.why;
    EXPECT_LT(rig.controller->steerLock(50 / 3.6f), rig.controller->steerLock(50 / 3.6f, true));
}

TEST(SteeringRampTest, EasesOutSlowlyBackQuicklyAndPassesAnalogThrough) {
    struct Case {
        const char* why;
        float from, target;
        bool analog;
        float seconds, want;
    };
    const Case cases[] = {
        {"centre to full takes the ramp time", 0, 1, false, 0.4f, 1},
        {"half of it, half-way", 0, 1, false, 0.2f, 0.5f},
        {"left the same", 0, -1, false, 0.2f, -0.5f},
        {"full to centre takes the return time", 1, 0, false, 0.15f, 0},
        {"a part-way target is not overshot", 0, 0.3f, false, 1, 0.3f},
        {"other side: back through the centre first", 1, -1, false, 0.15f, 0},
        {"then out at the ramp's pace", 1, -1, false, 0.35f, -0.5f},
        {"analog is where the hand is", 0, 0.7f, true, 1.f / 60, 0.7f},
        {"a value outside -1..1 is full lock", 0, 5, false, 1, 1},
        {"a value that is not a number is the centre", 0.5f, std::nanf(""), false, 1, 0},
        {"no target, no movement", 0, 0, false, 1, 0},
    };
    for (const Case& c : cases) {
        hv::SteeringRamp ramp;
        if (c.from != 0) ramp.step(c.from, true, 1);
        float v = ramp.value();
        for (int i = 0; i < int(std::lround(c.seconds * 600)); ++i)
            v = ramp.step(c.target, c.analog, 1.f / 600);
        EXPECT_NEAR(v, c.want, 0.01f) << c.why;
    }
}

}  // namespace
