// The chase camera against its vector rules: wanted position = target -
// normalise(d) x distance with y replaced by target y + height, optional
// smoothing by dt x gain, and a forward axis pointing at the target.
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "camera/CameraCollision.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

void expectVec(hv::Vec3 got, hv::Vec3 want, float tol = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

struct Chase {
    hv::GameObject* target = nullptr;
    hv::GameObject* cam = nullptr;
    CameraCollision* chase = nullptr;
    hvtest::TestEngine t;
    Chase(hv::Vec3 targetAt, hv::Vec3 cameraAt, bool tagged = true)
        : t([&, targetAt, cameraAt, tagged](hv::Scene& s) {
              target = &s.createObject("truck");
              if (tagged) target->setTag("Player");
              target->transform().setPosition(targetAt);
              cam = &s.createObject("chaseCamera");
              cam->transform().setPosition(cameraAt);
              chase = &cam->addComponent<CameraCollision>();
          }) {}
};

TEST(CameraCollision, TakesThePlayerAsTargetOnItsFirstFrame) {
    Chase c({0, 0, 0}, {0, 5, -10});
    c.t.frames(1);
    EXPECT_EQ(c.chase->TargetObject, c.target);
}

TEST(CameraCollision, WithoutATargetItStaysPut) {
    Chase c({0, 0, 0}, {1, 2, 3}, false);
    c.t.frames(3);
    EXPECT_EQ(c.chase->TargetObject, nullptr);
    expectVec(c.cam->transform().position(), {1, 2, 3});
}

TEST(CameraCollision, OnTheTargetItGoesStraightAboveAndLooksDown) {
    Chase c({3, 1, 4}, {3, 1, 4});
    c.t.frames(1);
    expectVec(c.cam->transform().position(), {3, 3, 4});
    expectVec(c.cam->transform().forward(), {0, -1, 0});
}

// The direction counts as none up to a length of exactly 1e-5; just past
// it, the camera trails from that side at the full distance.
TEST(CameraCollision, ADirectionOfAtMostOneHundredThousandthIsNone) {
    struct Case {
        float offset;
        hv::Vec3 want;
        const char* why;
    } cases[] = {
        {0.5e-5f, {0, 2, 0}, "shorter than the threshold: straight above"},
        {1e-5f, {0, 2, 0}, "exactly at the threshold: straight above"},
        {std::nextafter(1e-5f, 1.f), {5, 2, 0}, "just past it: five units off on its own side"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.why);
        Chase c({0, 0, 0}, {k.offset, 0, 0});
        c.t.frames(1);
        expectVec(c.cam->transform().position(), k.want);
    }
}

// With no height the camera can end on the target itself: there is no
// direction to look in, and it keeps the rotation it had (no NaN angles).
TEST(CameraCollision, OnTheTargetWithNoHeightItKeepsItsRotation) {
    Chase c({3, 1, 4}, {3, 1, 4});
    c.chase->followHeight = 0;
    const hv::Quat turned = hv::Quat::euler(0, 40, 0);
    c.cam->transform().setRotation(turned);
    c.t.frames(1);
    expectVec(c.cam->transform().position(), {3, 1, 4});
    expectVec(c.cam->transform().forward(), turned * hv::Vec3{0, 0, 1});
}

TEST(CameraCollision, FixedLookDirectionOfOnesSitsFiveOverRootThreeOff) {
    Chase c({10, 0, -2}, {40, 7, 9});
    c.chase->useFixedLookDirection = true;
    c.t.frames(1);
    const float k = 5 / std::sqrt(3.f);
    hv::Vec3 want{10 - k, 2, -2 - k};
    expectVec(c.cam->transform().position(), want);
    expectVec(c.cam->transform().forward(), (hv::Vec3{10, 0, -2} - want).normalized());
}

TEST(CameraCollision, TrailsFromTheSideItIsOn) {
    Chase c({0, 0, 0}, {0, 10, -20});
    c.t.frames(1);
    hv::Vec3 n = hv::Vec3{0, -10, 20}.normalized();
    hv::Vec3 want{-n.x * 5, 2, -n.z * 5};
    expectVec(c.cam->transform().position(), want);
    expectVec(c.cam->transform().forward(), (hv::Vec3{0, 0, 0} - want).normalized());

    // The truck drives away along +X: the camera follows from where it is.
    c.target->transform().setPosition({20, 0, 0});
    c.t.frames(1);
    hv::Vec3 d = hv::Vec3{20, 0, 0} - want;
    hv::Vec3 n2 = d.normalized();
    expectVec(c.cam->transform().position(), {20 - n2.x * 5, 2, -n2.z * 5});
}

TEST(CameraCollision, SmoothedFollowMovesByDtTimesGain) {
    Chase c({0, 0, 0}, {0, 2, -20});
    c.chase->smoothedFollow = true;
    c.t.frames(1);
    float f = hv::Time::deltaTime() * 5;
    // d is along -Z..+Z at the camera's height difference; its normalised
    // x/z part puts the wanted point 5 units behind on the straight line.
    hv::Vec3 n = hv::Vec3{0, -2, 20}.normalized();
    hv::Vec3 wanted{0, 2, -n.z * 5};
    hv::Vec3 start{0, 2, -20};
    expectVec(c.cam->transform().position(), start + (wanted - start) * f);
}

TEST(CameraCollision, SmoothingIsNotClampedOnLongFrames) {
    Chase c({0, 0, 0}, {0, 2, -20});
    c.chase->smoothedFollow = true;
    c.t.engine().setFixedFrameTime(0.5f);  // dt x gain = 2.5: past the wanted point
    c.t.frames(1);
    float f = hv::Time::deltaTime() * 5;
    ASSERT_GT(f, 1);
    hv::Vec3 n = hv::Vec3{0, -2, 20}.normalized();
    float wantedZ = -n.z * 5;
    EXPECT_NEAR(c.cam->transform().position().z, -20 + (wantedZ + 20) * f, 1e-3);
    EXPECT_GT(c.cam->transform().position().z, wantedZ) << "overshoots the wanted point";
}

}  // namespace
