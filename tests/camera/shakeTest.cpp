// The camera shake and its flash overlay.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "camera/shake.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"

namespace {

// Puts a camera under a parent, with a flash group and a one-second shake left disabled, so frame
// counts start when a test enables it. The pointers stand before the engine because its
// construction runs the callback that fills them; declared after it, their null initialisers would
// wipe what the callback stored.
struct ShakeScene {
    hv::GameObject* cam = nullptr;
    shake* sh = nullptr;
    hv::CanvasGroup* flash = nullptr;
    hvtest::TestEngine t{[this](hv::Scene& s) {
        auto& rig = s.createObject("rig");
        // A parent away from the origin keeps local and world positions apart, so the tests would
        // notice a shake that mixed them up.
        rig.transform().setPosition({5, 0, 5});
        cam = &s.createObject("camera", &rig);
        cam->transform().setLocalPosition({0, 2, -4});
        flash = &s.createObject("flash").addComponent<hv::CanvasGroup>(0.f);
        sh = &s.createObject("ss").addComponent<shake>();
        sh->camObject = cam;
        sh->grp = flash;
        sh->shakeDuration = 1;
        sh->setEnabled(false);
    }};
};

TEST(GameplayCameraShake, JittersWithinItsAmountForOneSecondThenRestsExactly) {
    ShakeScene s;
    s.sh->setEnabled(true);
    const hv::Vec3 rest{0, 2, -4};
    float largest = 0;
    // 59 steps of 1/60 end at about 0.983 s, still inside the one-second shake.
    for (int i = 0; i < 59; ++i) {
        s.t.frames(1);
        float d = (s.cam->transform().localPosition() - rest).length();
        ASSERT_LE(d, 0.7f + 1e-5f) << "frame " << i;
        largest = std::max(largest, d);
    }
    EXPECT_GT(largest, 0.1f) << "it does shake";
    // 62 steps in all, about 1.03 s, are past the end; the exact comparison accepts no leftover
    // offset.
    s.t.frames(3);
    EXPECT_EQ(s.cam->transform().localPosition(), rest);
    EXPECT_EQ(s.sh->shakeDuration, 0);
}

TEST(GameplayCameraShake, WithoutAShakenObjectItShakesItsOwn) {
    hv::GameObject* own = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        own = &s.createObject("cam");
        own->transform().setLocalPosition({1, 1, 1});
        own->addComponent<shake>().shakeDuration = 0.5f;
    });
    t.frames(1);
    EXPECT_NE(own->transform().localPosition(), (hv::Vec3{1, 1, 1}));
    // 41 steps in all are about 0.68 s, beyond the 0.5 s duration.
    t.frames(40);
    EXPECT_EQ(own->transform().localPosition(), (hv::Vec3{1, 1, 1}));
}

TEST(GameplayCameraShake, FlashFadesInOverOneSecondAndOutOverTheNextOnce) {
    ShakeScene s;
    s.sh->setEnabled(true);
    s.t.frames(30);
    EXPECT_NEAR(s.flash->alpha(), 0.5f, 1e-4);
    EXPECT_TRUE(s.sh->fadein);
    s.t.frames(31);  // 61 steps of 1/60 pass 1 (floating sums land just under at 60)
    EXPECT_FALSE(s.sh->fadein);
    EXPECT_TRUE(s.sh->fadeout);
    EXPECT_GT(s.flash->alpha(), 0.95f);
    // 123 steps in all, about 2.05 s, cover both one-second fades.
    s.t.frames(62);
    EXPECT_EQ(s.flash->alpha(), 0);
    // Enabling again records a new rest but does not flash again.
    s.sh->setEnabled(false);
    s.sh->setEnabled(true);
    // A restarted flash would stand near 0.5 after these 30 steps.
    s.t.frames(30);
    EXPECT_EQ(s.flash->alpha(), 0);
}

TEST(GameplayCameraShake, FlashHoldsWhileGameTimeIsStopped) {
    ShakeScene s;
    s.sh->setEnabled(true);
    s.t.frames(20);
    float held = s.flash->alpha();
    hv::Time::setTimeScale(0);
    s.t.frames(60);
    hv::Time::setTimeScale(1);
    EXPECT_EQ(s.flash->alpha(), held);
}

}  // namespace
