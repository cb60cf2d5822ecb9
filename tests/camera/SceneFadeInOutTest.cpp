// The screen fade overlay against the closed form of its steps: with
// f = clamp(fadeSpeed x dt, 0, 1) a darkening step gives a' = a + (1 - a) f and
// a clearing step a' = a (1 - f).
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "camera/SceneFadeInOut.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/OverlayTexture.h"
#include "platform/ui/Screen.h"

namespace {

constexpr float kF = 1.5f / 60.f;  // default speed at 60 frames per second

// A failure path as the outcome components run it: holds sceneStarting false
// every frame and remembers the first frame at which the alpha it reads
// reached its threshold.
class Waiter : public hv::ComponentOf<Waiter> {
public:
    static constexpr const char* kTypeName = "Waiter";
    SceneFadeInOut* fade = nullptr;
    float threshold = 1;
    bool holding = true;
    int frames = 0;
    int proceededAt = -1;
    float highestRead = 0;
    void update() override {
        if (!holding) return;
        ++frames;
        fade->sceneStarting = false;
        highestRead = std::max(highestRead, fade->alpha());
        if (proceededAt < 0 && fade->alpha() >= threshold) proceededAt = frames;
    }
};

struct FadeScene {
    SceneFadeInOut* fade = nullptr;
    hv::OverlayTexture* overlay = nullptr;
    Waiter* waiter = nullptr;
    hvtest::TestEngine t;

    explicit FadeScene(hv::Color start, bool withWaiter = false, float threshold = 1)
        : t([&, start, withWaiter, threshold](hv::Scene& s) {
              if (withWaiter) {
                  waiter = &s.createObject("waiter").addComponent<Waiter>();
                  waiter->threshold = threshold;
              }
              auto& o = s.createObject("screenFade");
              overlay = &o.addComponent<hv::OverlayTexture>(start);
              overlay->setEnabled(false);
              fade = &o.addComponent<SceneFadeInOut>();
              if (waiter) waiter->fade = fade;
          }) {}
};

// Frames of darkening from alpha a0 until the alpha first reaches 0.5.
int framesToHalf(float a0) {
    int k = 0;
    for (float a = a0; a < 0.5f; ++k) a = a + (1 - a) * kF;
    return k;
}

TEST(GameplayFade, IdleAtLoadUntilACallerClearsTheFlag) {
    FadeScene s({0, 0, 0, 0.6f});
    s.t.frames(120);
    EXPECT_TRUE(s.fade->sceneStarting);
    EXPECT_TRUE(s.fade->sceneStartingout);
    EXPECT_FLOAT_EQ(s.fade->alpha(), 0.6f);
    EXPECT_FALSE(s.overlay->enabled());
}

TEST(GameplayFade, CoversTheDisplayFromCreation) {
    FadeScene s({0, 0, 0, 0});
    hv::UiRect r = s.overlay->rect();
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.y, 0);
    EXPECT_EQ(r.width, float(hv::Screen::width()));
    EXPECT_EQ(r.height, float(hv::Screen::height()));
}

TEST(GameplayFade, DarkeningFromTransparentFollowsTheClosedFormAndReachesHalfIn28Frames) {
    FadeScene s({0, 0, 0, 0});
    s.fade->sceneStarting = false;
    ASSERT_EQ(framesToHalf(0), 28);
    for (int k = 1; k < 28; ++k) {
        s.t.frames(1);
        ASSERT_NEAR(s.fade->alpha(), 1 - std::pow(1 - kF, float(k)), 1e-5) << "frame " << k;
        ASSERT_FALSE(s.fade->sceneStarting) << "darkening stops only at 0.5";
    }
    EXPECT_TRUE(s.overlay->enabled()) << "EndScene shows the overlay";
    s.t.frames(1);
    // Frame 28 crosses 0.5, flips the flags and clears in the same step.
    float crossed = 1 - std::pow(1 - kF, 28.f);
    EXPECT_NEAR(s.fade->alpha(), crossed * (1 - kF), 1e-5);
    EXPECT_TRUE(s.fade->sceneStarting);
    EXPECT_FALSE(s.fade->sceneStartingout);
}

TEST(GameplayFade, AHeldFlagSettlesJustUnderHalf) {
    FadeScene s({0, 0, 0, 0}, true);
    s.t.frames(600);
    float settle = (1 - kF) / (2 - kF);
    EXPECT_NEAR(s.fade->alpha(), settle, 1e-4);
    EXPECT_LT(s.waiter->highestRead, 0.5f);
}

struct ThresholdCase {
    float startAlpha;
    float threshold;
    int proceedsAt;  // frame of the waiter, -1: never
    const char* why;
};

TEST(GameplayFade, CallersProceedOnlyWhenTheirThresholdCanBeReached) {
    const ThresholdCase cases[] = {
        // The waiter reads the alpha the overlay left in the frame before.
        {0.0f, 0.45f, 25, "1 - 0.975^24 = 0.456 is the first darkened alpha >= 0.45"},
        {0.0f, 0.48f, 27, "1 - 0.975^26 = 0.482 is the first darkened alpha >= 0.48"},
        {0.0f, 0.6f, -1, "from transparent the read alpha never passes 0.5"},
        {0.59f, 0.6f, -1, "just under the threshold is not enough"},
        {0.6f, 0.6f, 1, "a start of 0.6 proceeds on the first frame"},
        {1.0f, 0.6f, 1, "opaque proceeds on the first frame"},
    };
    for (const auto& c : cases) {
        FadeScene s({0, 0, 0, c.startAlpha}, true, c.threshold);
        s.t.frames(600);
        EXPECT_EQ(s.waiter->proceededAt, c.proceedsAt) << c.why;
    }
}

TEST(GameplayFade, ReleasedOverlayClearsThenGoesBackToItsStartingState) {
    FadeScene s({0, 0, 0, 0.6f}, true);
    s.t.frames(30);
    s.waiter->holding = false;
    // Clearing from the last held value until the alpha is 0.01 or less.
    float a = s.fade->alpha();
    int expected = 0;
    while (a > 0.01f) {
        a *= (1 - kF);
        ++expected;
    }
    s.t.frames(expected - 1);
    EXPECT_FALSE(s.fade->sceneStartingout) << "still clearing one frame early";
    EXPECT_TRUE(s.overlay->enabled());
    s.t.frames(1);
    EXPECT_TRUE(s.fade->sceneStartingout);
    EXPECT_TRUE(s.fade->sceneStarting);
    EXPECT_FALSE(s.overlay->enabled()) << "hidden again, as at load";
    EXPECT_FLOAT_EQ(s.fade->alpha(), 0.6f) << "ready for the next 0.6 caller";

    s.waiter->holding = true;
    s.waiter->proceededAt = -1;
    s.waiter->frames = 0;
    s.waiter->threshold = 0.6f;
    s.t.frames(1);
    EXPECT_EQ(s.waiter->proceededAt, 1) << "a second failure in the same run still ends";
}

TEST(GameplayFade, StoppedGameTimeFreezesTheColourWhateverTheFlags) {
    FadeScene s({0, 0, 0, 0.3f});
    s.fade->sceneStarting = false;
    s.fade->sceneStartingout = false;
    hv::Time::setTimeScale(0);
    s.t.frames(60);
    hv::Time::setTimeScale(1);
    EXPECT_FLOAT_EQ(s.fade->alpha(), 0.3f);
}

TEST(GameplayFade, StartSceneHidesTheOverlayOnceNearlyClear) {
    FadeScene s({0, 0, 0, 0.052f});
    s.overlay->setEnabled(true);
    s.t.frames(1);  // dt of 1/60 for the steps below
    s.fade->StartScene();
    EXPECT_NEAR(s.fade->alpha(), 0.052f * (1 - kF), 1e-6) << "0.0507 is not yet 0.05";
    EXPECT_TRUE(s.overlay->enabled());
    EXPECT_TRUE(s.fade->sceneStarting);
    s.fade->StartScene();
    EXPECT_NEAR(s.fade->alpha(), 0.f, 1e-6) << "0.0494: set to transparent";
    EXPECT_FALSE(s.overlay->enabled());
    EXPECT_FALSE(s.fade->sceneStarting);
}

}  // namespace
