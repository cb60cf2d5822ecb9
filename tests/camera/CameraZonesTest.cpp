// The camera switch zones with real trigger contacts, and the offset
// follower: each zone acts for the player's truck only and only while the
// camera it hides is shown.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "camera/Cameraon3.h"
#include "camera/SceneFadeInOut.h"
#include "camera/cameraon.h"
#include "camera/camerascript.h"
#include "platform/ui/OverlayTexture.h"
#include "world/ZoneKit.h"

namespace {

// Builds small scenes in a test engine and checks which camera object is active after a body has
// been moved into a trigger zone. A scene struct fills its pointers while its engine is
// constructed; enter and leave then move a body and run one frame, so that the contact is reported
// before the assertions read the result. The fade tests keep running frames to watch the overlay
// darken and clear. The camerascript tests use no zone and compare the camera's position with that
// of the truck it follows.
const hv::Vec3 kZone{0, 0, 0};

void enter(hvtest::TestEngine& t, hv::GameObject& who) {
    zonekit::place(who, kZone);
    t.frames(1);
}
void leave(hvtest::TestEngine& t, hv::GameObject& who) {
    zonekit::place(who, zonekit::kFar);
    t.frames(1);
}

struct SwapScene {
    hv::GameObject *truck = nullptr, *car = nullptr, *cmera = nullptr, *cmera2 = nullptr;
    // The engine has to stay the last member. Its constructor runs the lambda that fills the
    // pointers, and members are initialised in declaration order, so pointers declared after it
    // would be reset to nullptr.
    hvtest::TestEngine t;
    SwapScene()
        : t([this](hv::Scene& s) {
              cmera2 = &s.createObject("cmera2");
              cmera = &s.createObject("cmera");
              cmera->setActive(false);
              auto& z = zonekit::zone(s, "cameraSwap", kZone).addComponent<cameraon>();
              z.cmera = cmera;
              z.cmera2 = cmera2;
              truck = &zonekit::body(s, "truck", "Player");
              car = &zonekit::body(s, "car", "Traffic Car");
          }) {}
};

TEST(cameraon, ThePlayerSwapsTheCameras) {
    SwapScene s;
    enter(s.t, *s.truck);
    EXPECT_FALSE(s.cmera2->activeSelf());
    EXPECT_TRUE(s.cmera->activeSelf());
}

TEST(cameraon, OtherBodiesDoNothing) {
    SwapScene s;
    enter(s.t, *s.car);
    EXPECT_TRUE(s.cmera2->activeSelf());
    EXPECT_FALSE(s.cmera->activeSelf());
}

TEST(cameraon, WithTheFirstCameraAlreadyHiddenNothingChanges) {
    SwapScene s;
    enter(s.t, *s.truck);
    // Leaving makes the next enter a new contact. The first pass left cmera shown, so it is then
    // hidden by hand: otherwise a second swap would end in the same state as no swap.
    leave(s.t, *s.truck);
    s.cmera->setActive(false);  // something else switched the view meanwhile
    enter(s.t, *s.truck);
    EXPECT_FALSE(s.cmera2->activeSelf());
    EXPECT_FALSE(s.cmera->activeSelf()) << "the guard holds: cmera is not shown again";
}

struct FadeZoneScene {
    hv::GameObject *truck = nullptr, *camera = nullptr;
    SceneFadeInOut* fade = nullptr;
    hvtest::TestEngine t;
    FadeZoneScene()
        : t([this](hv::Scene& s) {
              auto& f = s.createObject("screenFade");
              f.addComponent<hv::OverlayTexture>(hv::Color{0, 0, 0, 0}).setEnabled(false);
              fade = &f.addComponent<SceneFadeInOut>();
              camera = &s.createObject("camera");
              zonekit::zone(s, "fadeZone", kZone).addComponent<Cameraon3>().camera = camera;
              truck = &zonekit::body(s, "truck", "Player");
          }) {}
};

TEST(Cameraon3, StartsTheFadeAndHidesTheCamera) {
    FadeZoneScene s;
    enter(s.t, *s.truck);
    EXPECT_FALSE(s.camera->activeSelf());
    EXPECT_FALSE(s.fade->sceneStarting) << "darkening under way";
    EXPECT_GT(s.fade->alpha(), 0);
    // The overlay goes to about half and clears again by itself.
    s.t.seconds(10);
    EXPECT_TRUE(s.fade->sceneStarting);
    EXPECT_LE(s.fade->alpha(), 0.01f);
}

TEST(Cameraon3, ASecondPassWithTheCameraHiddenStartsNoFade) {
    FadeZoneScene s;
    enter(s.t, *s.truck);
    leave(s.t, *s.truck);
    s.t.seconds(10);
    ASSERT_TRUE(s.fade->sceneStarting);
    enter(s.t, *s.truck);
    // A fade in progress holds sceneStarting false, so finding it still true one frame after the
    // second entry shows that the zone did nothing.
    EXPECT_TRUE(s.fade->sceneStarting);
}

TEST(camerascript, FollowsTheFirstActiveTruckAtItsOffset) {
    hv::GameObject *t1 = nullptr, *t2 = nullptr, *t3 = nullptr, *cam = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        t1 = &s.createObject("jeep1");
        t2 = &s.createObject("jeep2");
        t3 = &s.createObject("jeep3");
        // jeep1 is first in line but inactive, so the search has to pass over it. jeep3 is active
        // as well, and its different position would show if it were picked instead of jeep2.
        t1->setActive(false);
        t2->transform().setLocalPosition({5, 0, 7});
        t3->transform().setLocalPosition({-9, 0, 0});
        cam = &s.createObject("uiCamera");
        cam->transform().setLocalEulerAngles({0, 45, 0});
        auto& c = cam->addComponent<camerascript>();
        c.truck1 = t1;
        c.truck2 = t2;
        c.truck3 = t3;
        c.Offset = {0, 3, -6};
    });
    t.frames(1);
    EXPECT_EQ(cam->getComponent<camerascript>()->mainObj, t2);
    t2->transform().setLocalPosition({6, 1, 8});
    t.frames(1);
    // {6, 1, 8} plus the offset {0, 3, -6} gives {6, 4, 2}. The offset is added along the world's
    // axes; turned by the camera's yaw of 45 degrees it would give another x and z.
    hv::Vec3 p = cam->transform().localPosition();
    EXPECT_FLOAT_EQ(p.x, 6);
    EXPECT_FLOAT_EQ(p.y, 4);
    EXPECT_FLOAT_EQ(p.z, 2);
    EXPECT_NEAR(cam->transform().localEulerAngles().y, 45, 1e-3) << "rotation untouched";
}

TEST(camerascript, KeepsItsSceneTruckWhenNoneIsActive) {
    hv::GameObject *spare = nullptr, *cam = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto& t1 = s.createObject("jeep1");
        t1.setActive(false);
        spare = &s.createObject("spare");
        spare->transform().setLocalPosition({1, 2, 3});
        cam = &s.createObject("uiCamera");
        auto& c = cam->addComponent<camerascript>();
        c.truck1 = &t1;
        // The one truck assigned is inactive, so no candidate qualifies and this preset mainObj
        // has to survive the search.
        c.mainObj = spare;
    });
    t.frames(1);
    EXPECT_EQ(cam->getComponent<camerascript>()->mainObj, spare);
    EXPECT_FLOAT_EQ(cam->transform().localPosition().z, 3);
}

}  // namespace
