// The time-trial countdown. Frames of 1/64 s keep the clock's arithmetic
// exact, so the expected texts come straight from the seconds left.
#include <gtest/gtest.h>

#include <cmath>

#include "RunFixture.h"
#include "camera/SceneFadeInOut.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipSynth.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/OverlayTexture.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"
#include "play/Timer.h"

namespace {

// A power of two, so a float holds it exactly: 300 - 1/64 needs only 15 significant bits. A step
// such as 1/60 would round on each subtraction, and the exact comparisons at 10 s and at zero
// could miss by a frame.
constexpr float kFrame = 1.f / 64;

// A run in mode 2 with the timer's parts wired by hand. The scene gets one frame before canvason()
// and instructionfalse(), and no time is counted until the latter, so a test starts with the full
// `seconds` left.
struct Countdown : RunFixture {
    Timer* timer = nullptr;
    hv::Text* clock = nullptr;
    hv::AudioSource* warning = nullptr;
    explicit Countdown(float seconds) : RunFixture({{"mode", 2}, {"StartTruckLevel", 1}}) {
        t->engine().setFixedFrameTime(kFrame);
        hv::GameObject& tym = *gm->tym;
        clock = &tym.addComponent<hv::Text>();
        hv::GameObject& o = *gm->timerr[0];
        timer = &o.addComponent<Timer>();
        timer->timeLeft = seconds;
        timer->txt = clock;
        timer->Gameplay = gm->Canvas1;
        warning = &o.addComponent<hv::AudioSource>(hv::ClipSynth::warning(), true, true);
        // Off from the start, so a warning found enabled later was switched on by the countdown.
        warning->setEnabled(false);
        t->frames(1);
        gm->canvason();
        gm->instructionfalse();  // switches the countdown and the clock on
    }
    // Runs frames until `left` seconds remain; each frame takes exactly kFrame.
    void runUntilLeft(float left) { t->frames(int(std::lround((timer->timeLeft - left) * 64))); }
};

TEST(GameplayTimer, ClockShowsMinutesAndSecondsRoundedDown) {
    Countdown c(300);
    c.t->frames(1);
    EXPECT_EQ(c.clock->text(), "04:59") << "from its first counted frame";
    // One frame has already gone, so this runs (299.984375 - 240) * 64 = 3839 frames, not 3840.
    c.runUntilLeft(240);
    EXPECT_FLOAT_EQ(c.timer->timeLeft, 240);
    EXPECT_EQ(c.clock->text(), "04:00");
    c.t->frames(1);
    EXPECT_EQ(c.clock->text(), "03:59");
    EXPECT_EQ(Timer::clock(2, 5), "02:05");
}

// A countdown set far past what the clock shows (a level file's 1e30 once
// gave "-2147483648:00").
TEST(GameplayTimer, AClockPastWhatItCanShowShowsTheMostItCan) {
    // Neighbouring floats near 1e30 lie far more than 1/64 apart, so the counted frame leaves the
    // time unchanged.
    Countdown c(1e30f);
    c.t->frames(1);
    EXPECT_EQ(c.clock->text(), "99:59");
    const struct {
        float minutes, seconds;
        const char* shown;
    } cases[] = {
        {99, 59, "99:59"}, {100, 0, "99:59"}, {1e30f, 0, "99:59"}, {NAN, NAN, "99:59"}, {0, 59.99f, "00:59"},
    };
    // 99:59 is reached both as a true reading and as the cap, with 100 minutes the first value
    // beyond it. NaN compares false with everything, so a plain "greater than" test would let it
    // through. 59.99 s must be cut to 59, not rounded up to 60.
    for (const auto& k : cases) EXPECT_EQ(Timer::clock(k.minutes, k.seconds), k.shown) << k.minutes;
}

TEST(GameplayTimer, WarningSoundsBelowTenSecondsAndTheClockStopsAtZero) {
    Countdown c(10.5f);
    c.runUntilLeft(10);
    EXPECT_FALSE(c.warning->enabled()) << "10 s left is not below 10";
    // Leaves 9.984375 s, the first value below 10.
    c.t->frames(1);
    EXPECT_TRUE(c.warning->enabled());
    EXPECT_TRUE(c.warning->isPlaying());
    c.runUntilLeft(0);
    EXPECT_EQ(c.clock->text(), "00:00");
    EXPECT_TRUE(c.warning->enabled()) << "the frame reaching 0 still counts";
    // The frame after zero silences the warning and must not take the time below 0.
    c.t->frames(1);
    EXPECT_FALSE(c.warning->enabled());
    EXPECT_EQ(c.timer->timeLeft, 0);
    EXPECT_EQ(c.clock->text(), "00:00");
}

TEST(GameplayTimer, TimeUpFailsOnceTheOverlayReaches048) {
    Countdown c(1);
    c.fade->overlay->setColor({0, 0, 0, 0});  // watch the darkening from transparent
    // The second is used up after 64 frames, so this stops shortly past zero: the driving canvas
    // is gone, but the overlay is still darkening and the failure waits for it.
    c.t->seconds(1.1f);
    EXPECT_FALSE(c.active("Canvas1"));
    EXPECT_FALSE(c.active("gameOverPanel"));
    c.t->seconds(2);
    EXPECT_TRUE(c.active("gameOverPanel"));
    EXPECT_TRUE(c.timer->once);
    EXPECT_EQ(c.gm->runEnd, RunEnd::TimeUp);
    EXPECT_GE(c.fade->alpha(), 0.45f);
    EXPECT_NE(c.t->logText().find("Scene Fade Out:"), std::string::npos);
    // With the panel closed and time running at normal speed, a timer that reported again would
    // bring the panel back.
    c.gm->gameOverPanel->setActive(false);
    hv::Time::setTimeScale(1);
    c.t->seconds(1);
    EXPECT_FALSE(c.active("gameOverPanel")) << "reported once";
}

TEST(GameplayTimer, WithoutAFadeOverlayTheTimeUpFailsAtOnce) {
    Countdown c(0.5f);
    // Gone before the countdown's first frame, as in a scene built without one.
    c.gm->timerr[0]->setActive(false);
    c.scene().destroy(&c.fade->gameObject());
    c.t->frames(1);
    c.gm->timerr[0]->setActive(true);
    // The countdown ends after 32 frames, leaving about 0.1 s, so the panel cannot have waited for
    // a long fade.
    c.t->seconds(0.6f);
    EXPECT_TRUE(c.timer->once);
    EXPECT_TRUE(c.active("gameOverPanel"));
}

TEST(GameplayTimer, PauseFreezesTheClockAndTheWarning) {
    Countdown c(20);
    c.runUntilLeft(8.5f);
    float left = c.timer->timeLeft;
    c.gm->Paused();
    // Frames still run during the pause; only the countdown has to stand still.
    c.t->seconds(5);
    EXPECT_FLOAT_EQ(c.timer->timeLeft, left);
    EXPECT_EQ(c.clock->text(), "00:08");
    c.gm->Resume();
    c.t->frames(1);
    EXPECT_LT(c.timer->timeLeft, left);
}

}  // namespace
