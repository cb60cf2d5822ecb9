// The chase camera: behind the truck, smoothing, switched on and off.
#include <gtest/gtest.h>

#include "TruckFixtures.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleCamera.h"

namespace {

using hv::Vec3;
using truckfix::Rig;

// `cam` is null until the function from chaseScene builds the scene. Declare a Chase before its
// TestEngine, so that it outlives the engine whose scene was built through a reference to it.
struct Chase {
    Rig rig;
    hv::VehicleCamera* cam = nullptr;
};

// The camera is given no target here, so the tests also rely on it finding the truck by itself.
std::function<void(hv::Scene&)> chaseScene(Chase& c) {
    return [&c](hv::Scene& s) {
        truckfix::scene(c.rig, 1, false)(s);
        c.cam = &s.createObject("vehicleCamera").addComponent<hv::VehicleCamera>();
    };
}

// The nose direction is flattened and brought back to unit length, so a truck nodding on its
// springs neither shortens the distance nor lifts the point. A truck at the origin facing +z gives
// (0, height, -distance).
Vec3 restingPlace(const Chase& c) {
    Vec3 f = c.rig.truck->transform().forward();
    Vec3 flat = Vec3{f.x, 0, f.z}.normalized();
    return c.rig.truck->transform().position() - flat * c.cam->distance + Vec3{0, c.cam->height, 0};
}

TEST(VehicleCameraTest, StartsBehindThePlayerTruckLookingAtIt) {
    Chase c;
    hvtest::TestEngine t(chaseScene(c));
    // A single frame leaves no time to glide in: the camera has to begin at its place.
    t.frames(1);
    EXPECT_LT(Vec3::distance(c.cam->transform().position(), restingPlace(c)), 1e-3f);
    Vec3 toTruck =
        (c.rig.truck->transform().position() + Vec3{0, c.cam->lookHeight, 0} - c.cam->transform().position())
            .normalized();
    // Both vectors have unit length, so the dot product is the cosine of the angle between them;
    // 0.999 allows about 2.6 degrees.
    EXPECT_GT(Vec3::dot(c.cam->transform().forward(), toTruck), 0.999f);
}

TEST(VehicleCameraTest, FollowsSmoothlyAndCatchesUp) {
    Chase c;
    hvtest::TestEngine t(chaseScene(c));
    t.frames(1);
    truckfix::drive(t, c.rig, 6, [&](float) { return hv::DrivingInput{truckfix::cruise(c.rig, 40), 0}; });
    float lag = Vec3::distance(c.cam->transform().position(), restingPlace(c));
    // At 40 km/h and a gain of 5/s the camera trails by about v / gain.
    EXPECT_GT(lag, 0.5f);
    // 40 km/h is 11.1 m/s; over a gain of 5 that is 2.2 m, and the half added on top allows 3.3 m.
    EXPECT_LT(lag, 40.f / 3.6f / c.cam->positionSmoothing * 1.5f);
    // The held full brake stays on through the six seconds, which cover both the stop and the
    // camera closing the remaining gap.
    c.rig.controller->holdInput({0, 0, 1});
    t.seconds(6);
    EXPECT_LT(Vec3::distance(c.cam->transform().position(), restingPlace(c)), 0.05f);
}

TEST(VehicleCameraTest, SwitchedOffItStaysAndSwitchedOnItJumpsBack) {
    Chase c;
    hvtest::TestEngine t(chaseScene(c));
    t.frames(1);
    c.cam->setEnabled(false);
    Vec3 left = c.cam->transform().position();
    truckfix::drive(t, c.rig, 4, [](float) { return hv::DrivingInput{1, 0}; });
    // Compared exactly: a camera that is switched off must not be written to at all, however far
    // the truck has gone.
    EXPECT_EQ(c.cam->transform().position(), left);
    c.cam->setEnabled(true);
    // Again one frame only, so smoothing back over the distance driven would fail the 1 mm limit.
    t.frames(1);
    EXPECT_LT(Vec3::distance(c.cam->transform().position(), restingPlace(c)), 1e-3f);
}

TEST(VehicleCameraTest, HoldsStillWhileGameTimeStands) {
    Chase c;
    hvtest::TestEngine t(chaseScene(c));
    truckfix::drive(t, c.rig, 3, [](float) { return hv::DrivingInput{1, 0}; });
    // Stopped while the truck is at speed and the camera still trails it, so smoothing that ran on
    // real time would show as a creep.
    hv::Time::setTimeScale(0);
    Vec3 at = c.cam->transform().position();
    t.frames(20);
    EXPECT_EQ(c.cam->transform().position(), at);
    // The time scale is static and outlives this engine; left at 0 it would hold up the tests that
    // run after this one.
    hv::Time::setTimeScale(1);
}

// A wall across the camera's place, 6 m behind the truck: the camera stands
// on the truck's side of it, in its line of sight, and goes back to its
// place once the wall is gone. A box that moves (on a rigid body) in the
// same place does not pull it in.
TEST(VehicleCameraTest, PullsInBeforeAWallAndNotBeforeWhatMoves) {
    struct Case {
        bool moves;
        const char* why;
    };
    for (const Case& k : {Case{false, "a wall"}, Case{true, "a moving box"}}) {
        Chase c;
        hv::GameObject* wall = nullptr;
        hvtest::TestEngine t([&](hv::Scene& s) {
            chaseScene(c)(s);
            wall = &s.createObject("wall");
            // Kinematic, so the box does not fall out of the camera's way. It never actually moves
            // here: the rigid body alone sets it apart from the wall.
            if (k.moves) wall->addComponent<hv::Rigidbody>().setKinematic(true);
            wall->addComponent<hv::BoxCollider>(Vec3{20, 12, 0.5f});
        });
        Vec3 back = -c.rig.truck->transform().forward();
        Vec3 truck = c.rig.truck->transform().position();
        hv::PhysicsWorld::teleport(*wall, truck + back * 6.f + Vec3{0, 3, 0});
        t.frames(2);
        // The part of the offset that lies along the truck's backward direction; a sideways offset
        // does not count.
        float behind = Vec3::dot(c.cam->transform().position() - truck, back);
        if (k.moves) {
            EXPECT_LT(Vec3::distance(c.cam->transform().position(), restingPlace(c)), 1e-2f) << k.why;
            continue;
        }
        // The wall is 0.5 m thick and centred 6 m back, so its near face stands at 5.75 m.
        EXPECT_LT(behind, 6.f - 0.25f) << k.why << ": on the truck's side of the wall";
        EXPECT_GT(behind, 1.f) << k.why << ": still behind the truck";
        wall->setActive(false);
        t.seconds(3);
        EXPECT_LT(Vec3::distance(c.cam->transform().position(), restingPlace(c)), 0.05f) << "back out";
    }
}

}  // namespace
