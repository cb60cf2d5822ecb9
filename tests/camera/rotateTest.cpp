// The end-of-level orbit camera and the fixed-object orbit.
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "camera/MainCamRotation.h"
#include "camera/rotate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

// Checks two orbiting cameras by comparing positions and directions after counted frames. One
// camera waits disabled, takes its place near the truck once enabled and circles by game time; the
// other circles a fixed pivot and is measured frame by frame. The scene structs place the objects,
// and the tests read the camera's transform and compare it with simple geometry: distance,
// mirrored points and Euler angles. Comparisons of points go through expectNear, which checks each
// axis on its own so that a failure shows which one is off.
void expectNear(hv::Vec3 a, hv::Vec3 b, float tol, const char* what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

struct OrbitScene {
    hv::GameObject* truck = nullptr;
    hv::GameObject* cam = nullptr;
    rotate* orbit = nullptr;
    hvtest::TestEngine t{[this](hv::Scene& s) {
        truck = &s.createObject("truck");
        truck->setTag("Player");
        truck->transform().setPosition({20, 1, -5});
        cam = &s.createObject("rotatecam");
        cam->transform().setPosition({300, 80, 40});  // far away before the orbit
        cam->transform().setRotation(hv::Quat::euler(20, 45, 0));
        orbit = &cam->addComponent<rotate>();
        // Disabled at load, so the camera keeps its far position until a test enables it, and the
        // first enabled frame has to do the placing.
        orbit->setEnabled(false);
    }};
};

TEST(GameplayOrbitCamera, WaitsDisabledThenPlacesItselfTenUnitsBehindTheTruck) {
    OrbitScene s;
    s.t.frames(10);
    expectNear(s.cam->transform().position(), {300, 80, 40}, 1e-4f, "disabled: untouched");
    s.orbit->setEnabled(true);
    s.t.frames(1);
    hv::Vec3 toTruck = s.truck->transform().position() - s.cam->transform().position();
    EXPECT_NEAR(toTruck.length(), 10, 1e-3);
    // The truck sits on the camera's view axis.
    hv::Vec3 fwd = s.cam->transform().forward();
    EXPECT_NEAR(hv::Vec3::dot(toTruck.normalized(), fwd), 1, 1e-4);
    // The scene sets no target, so the component has to find the truck itself.
    EXPECT_EQ(s.orbit->target, s.truck);
}

TEST(GameplayOrbitCamera, CompletesAFullCircleIn36SecondsOfPlay) {
    OrbitScene s;
    s.orbit->setEnabled(true);
    s.t.frames(1);
    hv::Vec3 centre = s.truck->transform().position();
    hv::Vec3 first = s.cam->transform().position();
    hv::Quat firstRot = s.cam->transform().rotation();
    // One circle in 36 seconds is 10 degrees a second, so 18 x 60 = 1080 frames turn the camera by
    // 180 degrees.
    s.t.frames(18 * 60);
    hv::Vec3 half = s.cam->transform().position();
    // Half a turn about the vertical flips the x and z distance from the centre and leaves the
    // height alone.
    expectNear(half - centre, hv::Vec3{-(first.x - centre.x), first.y - centre.y, -(first.z - centre.z)},
               2e-3f, "half way round after 18 s");
    s.t.frames(18 * 60);
    expectNear(s.cam->transform().position(), first, 2e-3f, "back where it began after 36 s");
    // Directions are compared instead of quaternions, because a quaternion and its negative stand
    // for the same rotation and a full turn can end on either.
    hv::Vec3 f0 = firstRot * hv::Vec3::forward(), f1 = s.cam->transform().forward();
    EXPECT_NEAR(hv::Vec3::dot(f0, f1), 1, 1e-5) << "and looking the same way";
}

TEST(GameplayOrbitCamera, StandsStillWhileGameTimeIsStopped) {
    OrbitScene s;
    s.orbit->setEnabled(true);
    // The first frame places the camera and the second already moves it, so the stop is tested on
    // an orbit in progress.
    s.t.frames(2);
    hv::Vec3 p = s.cam->transform().position();
    hv::Time::setTimeScale(0);
    s.t.frames(120);
    hv::Time::setTimeScale(1);
    expectNear(s.cam->transform().position(), p, 1e-6f, "frozen");
}

struct FixedOrbitScene {
    hv::GameObject* pivot = nullptr;
    hv::GameObject* cam = nullptr;
    hvtest::TestEngine t;
    explicit FixedOrbitScene(float pitch)
        : t([this, pitch](hv::Scene& s) {
              pivot = &s.createObject("showroomTruck");
              cam = &s.createObject("orbitCam");
              cam->transform().setPosition({0, 3.5f, -9});
              cam->transform().setRotation(hv::Quat::euler(pitch, 0, 0));
              cam->addComponent<MainCamRotation>().rotateAroundObj = pivot;
          }) {}
};

TEST(GameplayOrbitCamera, FixedOrbitKeepsHeightAndPitchAndStepsHalfADegreeAFrame) {
    struct Case {
        float pitch;
        float rollLeft;  // |right.y| after a frame's step about the camera's own up axis
        const char* why;
    } cases[] = {
        {0, 1e-5f, "level camera: its up axis is the world's and stays vertical"},
        {15, 0.005f, "pitched camera: each step tilts it slightly, the next frame levels it again"},
    };
    for (const auto& c : cases) {
        FixedOrbitScene s(c.pitch);
        // The yaw is measured from the second frame on, so whatever the first frame does to set up
        // the orbit stays out of the step.
        s.t.frames(1);
        float yaw0 = s.cam->transform().eulerAngles().y;
        s.t.frames(1);
        // At pitch 0 the step is 0.5 degrees; at 15 it is 0.5 / 0.966 = 0.518, since a turn about
        // a leaning axis covers more yaw.
        float step = s.cam->transform().eulerAngles().y - yaw0;
        // Half a degree about the camera's own up axis: a yaw of 0.5 / cos(pitch).
        EXPECT_NEAR(step, 0.5f / std::cos(c.pitch * 3.14159265f / 180), 1e-3) << c.why;
        // 12 x 60 = 720 frames at half a degree make at least one full circle, long enough for a
        // drift in height, pitch or roll to add up and show.
        for (int i = 0; i < 12; ++i) {
            s.t.frames(60);
            hv::Vec3 p = s.cam->transform().position();
            ASSERT_FLOAT_EQ(p.y, 3.5f) << c.why;
            hv::Vec3 e = s.cam->transform().eulerAngles();
            // Euler angles are read here as 0 to 360, so a pitch just below level appears as
            // 359.9; taking off 360 turns it into -0.1, which can be compared with 0.
            float pitch = e.x > 180 ? e.x - 360 : e.x;
            ASSERT_NEAR(pitch, c.pitch, 0.3f) << c.why;
            // The camera's right vector has a y of 0 when there is no roll, so its size measures
            // the tilt directly.
            ASSERT_LT(std::fabs(s.cam->transform().right().y), c.rollLeft) << c.why << " (no roll builds up)";
        }
    }
}

}  // namespace
