// Cargo rides on the bed by friction alone: it stays through a 50 km/h run
// and an ordinary bend, and comes off in a hard swerve or a crash.
#include <gtest/gtest.h>

#include "TruckFixtures.h"

namespace {

using hv::DrivingInput;
using hv::Vec3;
using truckfix::Rig;

constexpr float kG = 9.81f;

// Lateral acceleration from the heading's rate of turn, m/s^2.
struct TurnMeter {
    Vec3 lastForward;
    float yawRate = 0;  // rad/s, + to the right
    float lateral(const Rig& rig) const { return std::abs(yawRate * rig.controller->forwardSpeed()); }
    void sample(const Rig& rig) {
        Vec3 f = rig.truck->transform().forward();
        if (lastForward.lengthSquared() > 0)
            yawRate = std::atan2(Vec3::cross(lastForward, f).y, Vec3::dot(lastForward, f)) * 60.f;
        lastForward = f;
    }
};

// Up to 50 km/h and on for a while, straight.
void runUp(hvtest::TestEngine& t, Rig& rig, float seconds = 14) {
    truckfix::drive(t, rig, seconds, [&](float) { return DrivingInput{truckfix::cruise(rig, 50), 0}; });
}

TEST(CargoRideTest, StaysOnAtFiftyOnAStraightRoad) {
    for (int no = 1; no <= 4; ++no) {
        Rig rig;
        hvtest::TestEngine t(truckfix::scene(rig, no, true));
        t.seconds(1);
        ASSERT_EQ(rig.cargoOnBed(), 12) << rig.build().name << ": loaded";
        runUp(t, rig);
        EXPECT_GE(rig.controller->speedKmh(), 48.f) << rig.build().name;
        // And a firm (not panic) stop.
        truckfix::drive(t, rig, 6, [](float) { return DrivingInput{0, 0, 0.4f}; });
        EXPECT_EQ(rig.cargoOnBed(), 12) << rig.build().name;
    }
}

TEST(CargoRideTest, StaysOnThroughAnOrdinaryBend) {
    // A bend of 0.3 g at 50 km/h: about 65 m of radius, held for a quarter
    // turn and more.
    for (int no = 1; no <= 4; ++no) {
        Rig rig;
        hvtest::TestEngine t(truckfix::scene(rig, no, true));
        runUp(t, rig);
        auto b = truckfix::bend(t, rig, 0.3f, 50, 8);
        EXPECT_NEAR(b.mean, 0.3f, 0.05f) << rig.build().name << ": the bend really was taken";
        EXPECT_LT(b.peak, 0.45f) << rig.build().name;
        EXPECT_LT(b.maxRoll, 4.f) << rig.build().name << ": anti-roll holds the truck upright";
        EXPECT_EQ(rig.cargoOnBed(), 12) << rig.build().name;
    }
}

TEST(CargoRideTest, ComesOffInAHardSwerve) {
    for (int no = 1; no <= 4; ++no) {
        Rig rig;
        hvtest::TestEngine t(truckfix::scene(rig, no, true));
        runUp(t, rig);
        TurnMeter meter;
        float peak = 0, maxRoll = 0;
        // Full lock one way and the other, twice, then straight on.
        truckfix::drive(t, rig, 6, [&](float time) {
            meter.sample(rig);
            peak = std::max(peak, meter.lateral(rig));
            maxRoll = std::max(maxRoll, rig.rollDegrees());
            float steer = time < 3 ? (int(time / 0.75f) % 2 ? -1.f : 1.f) : 0.f;
            return DrivingInput{truckfix::cruise(rig, 50), steer};
        });
        EXPECT_GT(peak / kG, 0.6f) << rig.build().name;
        EXPECT_LT(maxRoll, 30.f) << rig.build().name << ": the truck itself stays on its wheels";
        EXPECT_LE(rig.cargoOnBed(), 11) << rig.build().name;
    }
}

TEST(CargoRideTest, ComesOffInACrash) {
    Rig rig;
    hvtest::TestEngine t(truckfix::scene(rig, 1, true, 10, [](hv::Scene& s) {
        auto& wall = s.createObject("wall");
        wall.addComponent<hv::BoxCollider>(Vec3{20, 4, 1});
        wall.transform().setPosition({0, 2, 140});
    }));
    truckfix::drive(t, rig, 16, [&](float) { return DrivingInput{truckfix::cruise(rig, 50), 0}; });
    EXPECT_LT(rig.truck->transform().position().z, 140.f);
    EXPECT_NEAR(rig.controller->speedKmh(), 0.f, 2.f);
    EXPECT_LE(rig.cargoOnBed(), 11);
}

TEST(CargoRideTest, HeavierPiecesRideTheSame) {
    // Friction does not depend on the weight: the 10 kg rule of the early
    // levels and 80 kg pieces behave alike in a bend.
    for (float mass : {10.f, 80.f}) {
        Rig rig;
        hvtest::TestEngine t(truckfix::scene(rig, 1, true, mass));
        runUp(t, rig);
        truckfix::bend(t, rig, 0.3f, 50, 6);
        EXPECT_EQ(rig.cargoOnBed(), 12) << mass << " kg";
    }
}

}  // namespace
