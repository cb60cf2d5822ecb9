// The showroom camera: its first-frame placement, the circling rate and the
// poses of SetPosition.
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "menu/RotateAroundCar.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

using Pose = RotateAroundCar::CameraPosition;

// Absorbs rounding in the rotation arithmetic. Distances here are around 10 units, so a real
// misplacement is far larger.
constexpr float kTol = 1e-3f;

// A camera, its target and three poses. The engine is declared last on purpose: members are
// initialised in order, and its scene builder fills the pointers above. Declared earlier, those
// pointers would be reset to null after the builder had set them.
struct Rig {
    hv::GameObject* cam = nullptr;
    RotateAroundCar* rig = nullptr;
    hv::GameObject *target = nullptr, *reset = nullptr, *back = nullptr, *select = nullptr;
    hvtest::TestEngine t{[this](hv::Scene& s) {
        target = &s.createObject("target");
        target->transform().setPosition({1, 2, 3});
        // Every pose gets its own position and yaw, so a camera sent to the wrong one fails on
        // place and direction alike.
        auto pose = [&](const char* name, hv::Vec3 at, float yaw) {
            auto& o = s.createObject(name);
            o.transform().setPosition(at);
            o.transform().setEulerAngles({10, yaw, 0});
            return &o;
        };
        reset = pose("resetPosition", {5, 3, -4}, -40);
        back = pose("truckBackPosition", {0, 3, 9}, 180);
        select = pose("selectPosition", {-6, 2, 0}, 70);
        cam = &s.createObject("camera");
        cam->transform().setEulerAngles({20, 30, 0});
        rig = &cam->addComponent<RotateAroundCar>();
        rig->target = target;
        rig->distance = 10;
        rig->resetPosition = reset;
        rig->truckBackPosition = back;
        rig->selectPosition = select;
    }};
};

void expectNear(hv::Vec3 a, hv::Vec3 b, float tol = kTol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// The compass angle of a point seen from the centre, in degrees: 0 towards +z and 90 towards +x.
// It jumps from 180 to -180, so two angles may only be subtracted when the path between them does
// not cross that seam.
float yawAround(hv::Vec3 p, hv::Vec3 centre) {
    return std::atan2(p.x - centre.x, p.z - centre.z) * 180 / 3.14159265f;
}

// The expected place is worked out from the rotation the camera had before the frame: the target's
// position minus ten units along its forward direction. The camera then faces the target without
// having been turned.
TEST(RotateAroundCar, FirstFrameStandsDistanceInFrontOfTheTargetKeepingItsOrientation) {
    Rig r;
    hv::Quat before = r.cam->transform().rotation();
    hv::Time::setTimeScale(0);  // no circling: only the placement
    r.t.frames(1);
    hv::Time::setTimeScale(1);
    hv::Vec3 forward = before * hv::Vec3::forward();
    expectNear(r.cam->transform().position(), r.target->transform().position() - forward * 10);
    expectNear(r.cam->transform().forward(), forward);
}

// The start is taken after the first frame, once the placement is done. From there 1.5 s at ten
// degrees per second gives 15 degrees. Distance and height must not change, as the circle is
// level.
TEST(RotateAroundCar, CirclesTheTargetAtTenDegreesPerSecondOfGameTime) {
    Rig r;
    r.t.frames(1);
    hv::Vec3 centre = r.target->transform().position();
    hv::Vec3 start = r.cam->transform().position();
    r.t.seconds(1.5f);
    hv::Vec3 now = r.cam->transform().position();
    float turned = yawAround(now, centre) - yawAround(start, centre);
    EXPECT_NEAR(turned, 15.f, 0.05f);
    EXPECT_NEAR(hv::Vec3::distance(now, centre), hv::Vec3::distance(start, centre), kTol);
    EXPECT_NEAR(now.y, start.y, kTol);

    // With game time stopped, a further second of frames must leave the camera where it was.
    hv::Time::setTimeScale(0);
    r.t.seconds(1);
    hv::Time::setTimeScale(1);
    expectNear(r.cam->transform().position(), now);
}

TEST(RotateAroundCar, SetPositionMovesAndSwitchesTheCirclingAsThePoseSays) {
    struct Case {
        const char* why;
        // Held as a plain number so that 99, which names no pose, can be passed through the same
        // cast.
        int pose;
        bool circlingAfter;
        const char* poseObject;  // nullptr: the camera stays where it is
    };
    const Case cases[] = {
        {"reset: the showroom pose, circling", 0, true, "resetPosition"},
        {"back: the shop's pose, still", 1, false, "truckBackPosition"},
        {"select: the truck-change pose, still", 2, false, "selectPosition"},
        {"still: stops where it is", 3, false, nullptr},
        {"camera mode on: circles on from where it is", 4, true, nullptr},
        {"an unknown value changes nothing", 99, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Rig r;
        r.t.frames(1);
        hv::Vec3 before = r.cam->transform().position();
        // No frame runs between this call and the checks, so circling cannot have moved the camera
        // and the comparisons see only what SetPosition did.
        r.rig->SetPosition(static_cast<Pose>(c.pose));
        EXPECT_EQ(r.rig->enabled(), c.circlingAfter);
        if (c.poseObject) {
            auto* p = r.t.scene().find(c.poseObject);
            expectNear(r.cam->transform().position(), p->transform().position());
            expectNear(r.cam->transform().forward(), p->transform().forward());
        } else {
            expectNear(r.cam->transform().position(), before);
        }
    }
}

// Follows the switch over time, not just its flag. At a tilt of 20 degrees the circle's radius is
// about 9.4, so one second's ten degrees moves the camera some 1.6 units, well over the 0.5 asked
// for.
TEST(RotateAroundCar, StillAfterStillPosAndCirclingAgainAfterCameraModeOn) {
    Rig r;
    r.t.frames(1);
    r.rig->SetPosition(Pose::stillPos);
    hv::Vec3 held = r.cam->transform().position();
    r.t.seconds(1);
    expectNear(r.cam->transform().position(), held);
    r.rig->SetPosition(Pose::cameraModeOn);
    r.t.seconds(1);
    EXPECT_GT(hv::Vec3::distance(r.cam->transform().position(), held), 0.5f);
}

// Takes either a pose's name or its number as text. An unknown name gives no value instead of
// falling back to some pose.
TEST(RotateAroundCar, ParsesPoseNamesAndNumbers) {
    EXPECT_EQ(RotateAroundCar::parse("backPos"), Pose::backPos);
    EXPECT_EQ(RotateAroundCar::parse("4"), Pose::cameraModeOn);
    EXPECT_EQ(RotateAroundCar::parse("frontPos"), std::nullopt);
}

}  // namespace
