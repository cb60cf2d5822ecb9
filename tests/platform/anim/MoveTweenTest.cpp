// The move tween: duration, easing, a new end value from where it is, and
// restarts with the delay.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/anim/MoveTween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

using hv::Vec3;

TEST(MoveTweenTest, ReachesTheEndAfterItsDurationOnTheDefaultEasing) {
    hv::GameObject* o = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) { o = &s.createObject("follower"); });
    auto& tw = hv::MoveTween::to(*o, {10, 0, 0}, 2.f);
    EXPECT_EQ(tw.ease, hv::Ease::InOutQuad);
    t.seconds(0.5f);  // a quarter: ease-in-out quad gives 2 t^2 = 0.125
    EXPECT_NEAR(o->transform().position().x, 1.25f, 1e-3f);
    t.seconds(0.5f);  // half way in time is half way in space
    EXPECT_NEAR(o->transform().position().x, 5.f, 1e-3f);
    t.seconds(1.f);
    EXPECT_EQ(o->transform().position(), (Vec3{10, 0, 0}));
    EXPECT_TRUE(tw.isComplete());
    t.frames(10);
    EXPECT_EQ(o->getComponent<hv::MoveTween>(), &tw);  // kept after completion
}

TEST(MoveTweenTest, NewEndValueStartsFromTheCurrentPosition) {
    hv::GameObject* o = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) { o = &s.createObject("follower"); });
    auto& tw = hv::MoveTween::to(*o, {10, 0, 0}, 2.f);
    t.seconds(1.f);  // at x = 5
    tw.changeEndValue({5, 0, 8});
    EXPECT_NEAR(tw.startValue().x, 5.f, 1e-3f);
    tw.restart();
    t.seconds(1.f);
    // Half the time of the new glide from (5,0,0) to (5,0,8).
    EXPECT_NEAR(o->transform().position().x, 5.f, 1e-3f);
    EXPECT_NEAR(o->transform().position().z, 4.f, 1e-3f);
    t.seconds(1.f);
    EXPECT_NEAR(o->transform().position().z, 8.f, 1e-5f);
}

TEST(MoveTweenTest, RestartWaitsTheDelayAgain) {
    hv::GameObject* o = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) { o = &s.createObject("follower"); });
    auto& tw = hv::MoveTween::to(*o, {0, 4, 0}, 1.f, 0.5f);
    t.seconds(0.45f);
    EXPECT_EQ(o->transform().position(), Vec3{});  // still in its delay
    t.seconds(1.05f);
    EXPECT_NEAR(o->transform().position().y, 4.f, 1e-5f);
    tw.restart();  // back to the start, then the delay, then the glide
    EXPECT_EQ(o->transform().position(), Vec3{});
    t.seconds(0.25f);
    EXPECT_EQ(o->transform().position(), Vec3{});
    t.seconds(0.75f);
    EXPECT_NEAR(o->transform().position().y, 2.f, 1e-3f);
    tw.restart(false);  // no delay this time
    t.seconds(0.5f);
    EXPECT_NEAR(o->transform().position().y, 2.f, 1e-3f);
    EXPECT_FLOAT_EQ(tw.delay(), 0.5f);  // kept for the next restart
}

TEST(MoveTweenTest, StandsStillWhileGameTimeStands) {
    hv::GameObject* o = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) { o = &s.createObject("follower"); });
    hv::MoveTween::to(*o, {10, 0, 0}, 1.f);
    t.seconds(0.5f);
    Vec3 at = o->transform().position();
    hv::Time::setTimeScale(0);
    t.seconds(1.f);
    EXPECT_EQ(o->transform().position(), at);
    hv::Time::setTimeScale(1);
}

TEST(MoveTweenTest, EasingsRunFromZeroToOne) {
    using hv::Ease;
    for (Ease e :
         {Ease::Linear, Ease::InQuad, Ease::OutQuad, Ease::InOutQuad, Ease::InOutCubic, Ease::OutCubic}) {
        EXPECT_FLOAT_EQ(hv::evaluateEase(e, 0), 0.f);
        EXPECT_FLOAT_EQ(hv::evaluateEase(e, 1), 1.f);
        float last = 0;
        for (int i = 1; i <= 20; ++i) {
            float v = hv::evaluateEase(e, float(i) / 20.f);
            EXPECT_GE(v, last);
            last = v;
        }
    }
    EXPECT_FLOAT_EQ(hv::evaluateEase(hv::Ease::InOutQuad, 0.5f), 0.5f);
    EXPECT_FLOAT_EQ(hv::evaluateEase(hv::Ease::InQuad, 2.f), 1.f);  // clamped
}

}  // namespace
