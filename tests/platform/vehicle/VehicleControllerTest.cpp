// The truck's driving on flat ground: direction, speed limits, brakes,
// freezing and the input sources.
#include <gtest/gtest.h>

#include "TruckFixtures.h"
#include "platform/core/Engine.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/GamepadDrivingInput.h"

namespace {

using hv::DrivingInput;
using hv::Vec3;
using truckfix::Rig;

// Heading in degrees: 0 along +z, growing towards +x, which is the truck's right. A nose along +x
// gives 90. The result wraps at 180, so a longer right turn would read as negative.
float yawOf(const hv::GameObject& o) {
    Vec3 f = o.transform().forward();
    return std::atan2(f.x, f.z) * 180.f / 3.14159265f;
}

TEST(VehicleControllerTest, EveryTruckStandsOnItsWheels) {
    for (int no = 1; no <= 4; ++no) {
        Rig rig;
        hvtest::TestEngine t(truckfix::scene(rig, no, false));
        // Time for the suspension to settle before height and roll are measured.
        t.seconds(2);
        const auto& b = rig.build();
        EXPECT_NEAR(rig.truck->transform().position().y, 0.f, 0.03f) << b.name;
        EXPECT_LT(rig.rollDegrees(), 0.5f) << b.name;
        auto wheels = rig.controller->wheels();
        // One front axle plus the rear ones, two wheels each: two rear axles make 2 * (1 + 2) = 6.
        EXPECT_EQ(int(wheels.size()), 2 * (1 + b.rearAxles)) << b.name;
        for (auto* w : wheels) EXPECT_TRUE(w->isGrounded()) << b.name << " " << w->gameObject().name();
        EXPECT_EQ(rig.truck->tag(), "Player");
    }
}

// The truck starts with its nose along +z, so z is the distance driven and x the drift to the
// side.
TEST(VehicleControllerTest, ThrottleDrivesAlongTheNose) {
    Rig rig;
    hvtest::TestEngine t(truckfix::scene(rig, 1, false));
    t.seconds(1);
    truckfix::drive(t, rig, 5, [](float) { return DrivingInput{1, 0}; });
    Vec3 p = rig.truck->transform().position();
    EXPECT_GT(p.z, 15.f);
    EXPECT_NEAR(p.x, 0.f, 0.2f);
    EXPECT_GT(rig.controller->speedKmh(), 20.f);
    // The third value is the brake. Unlike negative throttle it has to end at rest and not in
    // reverse.
    truckfix::drive(t, rig, 6, [](float) { return DrivingInput{0, 0, 1}; });
    EXPECT_NEAR(rig.controller->speedKmh(), 0.f, 0.5f);
}

// Heading, position and wheel angle are checked together, so a sign mixed up in one of them shows.
TEST(VehicleControllerTest, SteeringRightTurnsRight) {
    Rig rig;
    hvtest::TestEngine t(truckfix::scene(rig, 1, false));
    t.seconds(1);
    truckfix::drive(t, rig, 4, [](float) { return DrivingInput{0.6f, 1}; });
    EXPECT_GT(yawOf(*rig.truck), 20.f);
    EXPECT_GT(rig.truck->transform().position().x, 1.f);
    EXPECT_GT(rig.controller->steerAngle(), 10.f);
}

TEST(VehicleControllerTest, SpeedStaysUnderTheTopSpeed) {
    for (int no : {1, 3}) {
        Rig rig;
        hvtest::TestEngine t(truckfix::scene(rig, no, false));
        float top = rig.build().handling.topSpeedKmh;
        truckfix::drive(t, rig, 30, [](float) { return DrivingInput{1, 0}; });
        EXPECT_LE(rig.controller->speedKmh(), top + 0.5f) << rig.build().name;
        // The lower bound keeps the test from passing with a truck too weak to come near its
        // limit.
        EXPECT_GT(rig.controller->speedKmh(), top * 0.85f) << rig.build().name;
    }
}

// Negative throttle has two meanings: it brakes while the truck still rolls forward and drives
// backwards after that. Speeds are signed, so reverse reads as negative.
TEST(VehicleControllerTest, ReverseBrakesFirstThenBacksUpToItsLimit) {
    Rig rig;
    hvtest::TestEngine t(truckfix::scene(rig, 1, false));
    truckfix::drive(t, rig, 4, [](float) { return DrivingInput{1, 0}; });
    float zForward = rig.truck->transform().position().z;
    truckfix::drive(t, rig, 1, [](float) { return DrivingInput{-1, 0}; });
    EXPECT_GT(rig.controller->forwardSpeed(), -0.5f);  // still braking, not yet reversing
    truckfix::drive(t, rig, 15, [](float) { return DrivingInput{-1, 0}; });
    EXPECT_LT(rig.controller->speedKmh(), -5.f);
    EXPECT_GE(rig.controller->speedKmh(), -rig.build().handling.reverseSpeedKmh - 0.5f);
    // The truck must first make up the stretch it rolled while braking, then pass the point where
    // the braking began.
    EXPECT_LT(rig.truck->transform().position().z, zForward);
}

TEST(VehicleControllerTest, HandbrakeStopsTheTruck) {
    Rig rig;
    hvtest::TestEngine t(truckfix::scene(rig, 2, false));
    truckfix::drive(t, rig, 20, [&](float) { return DrivingInput{truckfix::cruise(rig, 30), 0}; });
    // Stops the test here if the truck never got going, since a standing truck would pass the
    // check below.
    ASSERT_GT(rig.controller->speedKmh(), 28.f);
    // Throttle, steer and brake are zero, so the handbrake alone has to do the stopping.
    DrivingInput hand{0, 0, 0, true};
    truckfix::drive(t, rig, 5, [&](float) { return hand; });
    EXPECT_NEAR(rig.controller->speedKmh(), 0.f, 0.5f);
}

TEST(VehicleControllerTest, FreezingAndReleasingKeepsThePoseAndDoesNotLaunch) {
    // The truck and its load freeze and thaw together, as the refuelling
    // does: every body of the list becomes kinematic, then dynamic again.
    Rig rig;
    hvtest::TestEngine t(truckfix::scene(rig, 1, true));
    // Frozen in a gentle curve at about 30 km/h, so there is real speed and turning that could
    // come back on release.
    truckfix::drive(t, rig, 8, [&](float) { return DrivingInput{truckfix::cruise(rig, 30), 0.1f}; });
    // Without this, input still held could drive the truck off after the thaw and spoil the limits
    // on height and speed.
    rig.controller->releaseInput();
    std::vector<hv::Rigidbody*> bodies{rig.body};
    for (auto* p : rig.cargo) bodies.push_back(p->getComponent<hv::Rigidbody>());
    // The whole list is switched before time runs on; a body left dynamic would move against the
    // frozen ones.
    for (auto* b : bodies) b->setKinematic(true);
    Vec3 frozenAt = rig.truck->transform().position();
    hv::Quat frozenRot = rig.truck->transform().rotation();
    Vec3 crateAt = rig.cargo[0]->transform().position();
    t.seconds(2);
    EXPECT_EQ(rig.truck->transform().position(), frozenAt);
    EXPECT_EQ(rig.truck->transform().rotation(), frozenRot);
    EXPECT_EQ(rig.cargo[0]->transform().position(), crateAt);
    // Released from rest: it settles where it stood, without a jump.
    for (auto* b : bodies) b->setKinematic(false);
    // Peaks are taken frame by frame, because a short hop that has settled again would not show in
    // the final pose. Had the old 30 km/h returned, `fastest` would read about 8.3 m/s.
    float highest = frozenAt.y, fastest = 0;
    for (int i = 0; i < 120; ++i) {
        t.frames(1);
        highest = std::max(highest, rig.truck->transform().position().y);
        fastest = std::max(fastest, rig.body->velocity().length());
    }
    EXPECT_LT(highest - frozenAt.y, 0.05f);
    EXPECT_LT(fastest, 0.5f);
    EXPECT_LT(Vec3::distance(rig.truck->transform().position(), frozenAt), 0.2f);
    EXPECT_EQ(rig.cargoOnBed(), 12);
    // And it drives on.
    truckfix::drive(t, rig, 3, [](float) { return DrivingInput{1, 0}; });
    EXPECT_GT(rig.controller->speedKmh(), 10.f);
}

// The counterpart of freezing everything together: only the truck's body becomes kinematic, and
// the crates stay dynamic.
TEST(VehicleControllerTest, TruckFrozenAloneStopsDeadAndItsLoadSlidesOn) {
    Rig rig;
    hvtest::TestEngine t(truckfix::scene(rig, 1, true));
    truckfix::drive(t, rig, 8, [&](float) { return DrivingInput{truckfix::cruise(rig, 30), 0}; });
    float z = rig.truck->transform().position().z;
    rig.body->setKinematic(true);
    t.seconds(1);
    EXPECT_FLOAT_EQ(rig.truck->transform().position().z, z);
    // The loose load keeps its 30 km/h and slides towards the cab.
    Vec3 l = rig.truck->transform().inverseTransformPoint(rig.cargo[0]->transform().position());
    EXPECT_GT(l.z, -2.5f);
}

// Keyboard, held input and gamepad are merged axis by axis. Held input stays until it is released,
// so it shows through again whenever no stronger source is pushing.
TEST(VehicleControllerTest, AllSourcesWriteOneInputAndTheStrongestWins) {
    Rig rig;
    hvtest::TestEngine t(truckfix::scene(rig, 1, false));
    auto& input = t.engine().input();
    input.setKey(hv::Key::Up, true);
    t.frames(2);  // written in one frame, driven with in the next
    EXPECT_FLOAT_EQ(rig.controller->input().throttle, 1.f);
    rig.controller->holdInput({0.2f, -0.7f});
    input.setKey(hv::Key::Right, true);
    t.frames(2);
    // Keyboard throttle 1 beats the held 0.2; held steer -0.7 and the key's
    // +1 do not cancel: the stronger one steers.
    EXPECT_FLOAT_EQ(rig.controller->input().throttle, 1.f);
    EXPECT_FLOAT_EQ(rig.controller->input().steer, 1.f);
    input.setKey(hv::Key::Up, false);
    input.setKey(hv::Key::Right, false);
    t.frames(2);
    EXPECT_FLOAT_EQ(rig.controller->input().throttle, 0.2f);
    EXPECT_FLOAT_EQ(rig.controller->input().steer, -0.7f);
    // The arguments are steer, throttle and brake. With a dead zone of 0.12, a steer of 0.05 reads
    // as 0, while a throttle of 0.5 is rescaled to 0.38 / 0.88, about 0.43.
    hv::GamepadDrivingInput::setAxes(0.05f, 0.5f, 0);  // stick inside the dead zone
    // The held steer of -0.7 would otherwise beat the centred stick and hide the dead zone.
    rig.controller->releaseInput();
    t.frames(2);
    EXPECT_FLOAT_EQ(rig.controller->input().steer, 0.f);
    EXPECT_NEAR(rig.controller->input().throttle, (0.5f - 0.12f) / 0.88f, 1e-5f);
    // The axes are set through static calls, so disconnecting also keeps them from reaching later
    // tests.
    hv::GamepadDrivingInput::disconnect();
    t.frames(2);
    EXPECT_TRUE(rig.controller->input().idle());
}

TEST(VehicleControllerTest, PlayerTruckIsFoundByItsTag) {
    Rig rig;
    hvtest::TestEngine t(truckfix::scene(rig, 2, false, 10, [](hv::Scene& s) {
        auto& other = hv::buildTruck(s, 1, {{20, 0, 0}});
        // Retagged so that only the rig's truck carries the player's tag.
        other.setTag("Traffic Car");
    }));
    EXPECT_EQ(hv::VehicleController::findPlayer(t.scene()), rig.controller);
    // With the tagged truck inactive, the search must fall back to another truck and not return
    // null or the inactive one.
    rig.truck->setActive(false);
    auto* fallback = hv::VehicleController::findPlayer(t.scene());
    ASSERT_NE(fallback, nullptr);
    EXPECT_EQ(fallback->gameObject().name(), "truck1");
}

// Each run builds its own rig and engine, so nothing carries over. The weaving that starts after 6
// s works the load as well as the truck, and two crates are compared along with it.
TEST(VehicleControllerTest, SameInputsGiveTheSameFinalPose) {
    auto run = [] {
        Rig rig;
        hvtest::TestEngine t(truckfix::scene(rig, 1, true));
        truckfix::drive(t, rig, 12, [&](float time) {
            return DrivingInput{truckfix::cruise(rig, 45), time > 6 ? std::sin(time * 2.f) : 0.f};
        });
        std::vector<float> pose;
        for (auto* o : std::vector<hv::GameObject*>{rig.truck, rig.cargo[7], rig.cargo[10]}) {
            Vec3 p = o->transform().position();
            hv::Quat q = o->transform().rotation();
            pose.insert(pose.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
        }
        return pose;
    };
    auto first = run();
    auto second = run();
    // Exact on purpose: a tolerance would hide a small difference that grows over a longer drive.
    EXPECT_EQ(first, second);
}

// The stronger push is the one with the larger magnitude, and its sign is kept: 0.5 and -0.8 give
// -0.8, not their sum of -0.3. Fields left out of a row are zero or false.
TEST(DrivingInputTest, AccumulateKeepsTheStrongerPushPerAxis) {
    struct Case {
        const char* why;
        DrivingInput a, b, want;
    };
    const Case cases[] = {
        {"idle adds nothing", {0.5f, -0.2f}, {}, {0.5f, -0.2f}},
        {"opposite throttles: the stronger wins", {0.5f}, {-0.8f}, {-0.8f}},
        {"equal strength: the first stays", {0.6f, 0.3f}, {-0.6f, -0.3f}, {0.6f, 0.3f}},
        {"brakes: the harder one", {0, 0, 0.2f}, {0, 0, 0.9f}, {0, 0, 0.9f}},
        {"buttons add up", {0, 0, 0, true, false}, {0, 0, 0, false, true}, {0, 0, 0, true, true}},
    };
    for (const auto& c : cases) {
        DrivingInput r = c.a;
        r.accumulate(c.b);
        EXPECT_FLOAT_EQ(r.throttle, c.want.throttle) << c.why;
        EXPECT_FLOAT_EQ(r.steer, c.want.steer) << c.why;
        EXPECT_FLOAT_EQ(r.brake, c.want.brake) << c.why;
        EXPECT_EQ(r.handbrake, c.want.handbrake) << c.why;
        EXPECT_EQ(r.horn, c.want.horn) << c.why;
    }
    // Each value breaks its range in another way: 7 is cut to 1, a brake of -3 rises to 0 because
    // brakes have no negative side, and NaN becomes 0 so that it cannot spread into the physics.
    DrivingInput wild{7.f, std::nanf(""), -3.f};
    DrivingInput tame = wild.clamped();
    EXPECT_FLOAT_EQ(tame.throttle, 1.f);
    EXPECT_FLOAT_EQ(tame.steer, 0.f);
    EXPECT_FLOAT_EQ(tame.brake, 0.f);
}

TEST(DrivingInputTest, KeyboardArrowsAndWasd) {
    // A bare key state is enough, since fromKeyboard needs no engine or scene.
    hv::Input in;
    in.setKey(hv::Key::W, true);
    in.setKey(hv::Key::A, true);
    DrivingInput d = DrivingInput::fromKeyboard(in);
    EXPECT_FLOAT_EQ(d.throttle, 1.f);
    EXPECT_FLOAT_EQ(d.steer, -1.f);
    // W is still held from above, so +1 and -1 add up to 0. Within the keyboard opposite keys
    // cancel, unlike opposite pushes from two sources.
    in.setKey(hv::Key::Down, true);  // W and Down together cancel
    in.setKey(hv::Key::Space, true);
    d = DrivingInput::fromKeyboard(in);
    EXPECT_FLOAT_EQ(d.throttle, 0.f);
    EXPECT_FLOAT_EQ(d.brake, 1.f);
}

}  // namespace
