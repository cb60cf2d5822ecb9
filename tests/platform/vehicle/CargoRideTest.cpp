// Cargo rides on the flat bed by friction alone: it sits still at 50 km/h,
// stays through every turn a held key makes, and comes off in a hard turn
// at speed (a stick or wheel turned all the way) or a crash.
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

float degreesBetween(hv::Quat a, hv::Quat b) {
    hv::Quat d = a.inverse() * b;
    return 2.f * std::acos(std::min(1.f, std::abs(d.w))) * 180.f / hv::kPi;
}

// Up to 50 km/h and on for a while, straight.
void runUp(hvtest::TestEngine& t, Rig& rig, float seconds = 14) {
    truckfix::drive(t, rig, seconds, [&](float) { return DrivingInput{truckfix::cruise(rig, 50), 0}; });
}

TEST(CargoRideTest, SitsStillAtFiftyOnAStraightRoad) {
    for (int no = 1; no <= 4; ++no) {
        Rig rig;
        hvtest::TestEngine t(truckfix::scene(rig, no, truckfix::Load::Single));
        t.seconds(1);
        ASSERT_EQ(rig.cargoOnBed(), 6) << rig.build().name << ": loaded";
        runUp(t, rig, 8);
        // From here on, at a steady 50 km/h, nothing leans and nothing moves
        // more than the solver's few centimetres of wander.
        std::vector<Vec3> at;
        std::vector<hv::Quat> turned;
        const hv::Quat toTruck = rig.truck->transform().rotation().inverse();
        for (auto* p : rig.cargo) {
            at.push_back(rig.truck->transform().inverseTransformPoint(p->transform().position()));
            turned.push_back(toTruck * p->transform().rotation());
        }
        runUp(t, rig, 10);
        EXPECT_GE(rig.controller->speedKmh(), 48.f) << rig.build().name;
        const hv::Quat nowToTruck = rig.truck->transform().rotation().inverse();
        for (std::size_t i = 0; i < rig.cargo.size(); ++i) {
            Vec3 now = rig.truck->transform().inverseTransformPoint(rig.cargo[i]->transform().position());
            EXPECT_LT(Vec3::distance(now, at[i]), 0.05f) << rig.build().name << " piece " << i;
            hv::Quat q = nowToTruck * rig.cargo[i]->transform().rotation();
            float tilt = degreesBetween(q, turned[i]);
            EXPECT_LT(tilt, 2.f) << rig.build().name << " piece " << i;
        }
        // And a firm (not panic) stop.
        truckfix::drive(t, rig, 6, [](float) { return DrivingInput{0, 0, 0.4f}; });
        EXPECT_EQ(rig.cargoOnBed(), 6) << rig.build().name;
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

TEST(CargoRideTest, HeldKeysTakeTheLoadRoundAQuarterTurnAndAUTurn) {
    struct Case {
        const char* why;
        float degrees, kmh;
    };
    const Case cases[] = {
        {"a right-angle turn at 20 km/h", 90, 20},
        {"a U-turn at walking pace", -180, 5},
    };
    for (const Case& c : cases)
        for (int no = 1; no <= 4; ++no) {
            Rig rig;
            hvtest::TestEngine t(truckfix::scene(rig, no, true));
            truckfix::drive(t, rig, 12, [&](float) { return DrivingInput{truckfix::cruise(rig, c.kmh), 0}; });
            ASSERT_TRUE(truckfix::heldTurn(t, rig, c.degrees, c.kmh)) << rig.build().name << ": " << c.why;
            truckfix::drive(t, rig, 3, [&](float) { return DrivingInput{truckfix::cruise(rig, c.kmh), 0}; });
            EXPECT_EQ(rig.cargoOnBed(), 12) << rig.build().name << ": " << c.why;
        }
}

// Full lock at 50 km/h for 3 s, held or thrown side to side every 0.75 s,
// from a key or from a stick; then straight on.
struct FullLock {
    float peak = 0, maxRoll = 0;  // g, degrees
    int onBed = 0;
};
FullLock fullLockAtFifty(int truckNo, bool sideToSide, bool stick) {
    Rig rig;
    hvtest::TestEngine t(truckfix::scene(rig, truckNo, true));
    runUp(t, rig);
    TurnMeter meter;
    FullLock out;
    truckfix::drive(t, rig, 6, [&](float time) {
        meter.sample(rig);
        out.peak = std::max(out.peak, meter.lateral(rig) / kG);
        out.maxRoll = std::max(out.maxRoll, rig.rollDegrees());
        float steer = time >= 3 ? 0.f : sideToSide && int(time / 0.75f) % 2 ? -1.f : 1.f;
        DrivingInput in{truckfix::cruise(rig, 50), steer};
        in.analogSteer = stick;
        return in;
    });
    out.onBed = rig.cargoOnBed();
    return out;
}

TEST(CargoRideTest, HeldKeysAtFiftyMakeACurveNotASpill) {
    for (int no = 1; no <= 4; ++no)
        for (bool sideToSide : {false, true}) {
            FullLock r = fullLockAtFifty(no, sideToSide, false);
            const std::string what =
                hv::TruckBuilds::shared().get(no).name + (sideToSide ? ", side to side" : ", held");
            EXPECT_GT(r.peak, 0.2f) << what << ": it did turn";
            EXPECT_LT(r.peak, 0.36f) << what;
            EXPECT_EQ(r.onBed, 12) << what;
        }
}

TEST(CargoRideTest, ComesOffInAHardTurnAtSpeed) {
    // A stick or steering wheel turned fully at 50 km/h asks for all the
    // tyres give; the load does not stand that, held or thrown side to side.
    for (int no = 1; no <= 4; ++no)
        for (bool sideToSide : {false, true}) {
            FullLock r = fullLockAtFifty(no, sideToSide, true);
            const std::string what =
                hv::TruckBuilds::shared().get(no).name + (sideToSide ? ", side to side" : ", held");
            EXPECT_GT(r.peak, 0.55f) << what;
            EXPECT_LT(r.maxRoll, 30.f) << what << ": the truck itself stays on its wheels";
            EXPECT_LE(r.onBed, 11) << what;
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
