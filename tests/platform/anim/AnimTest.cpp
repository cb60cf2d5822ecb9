// Animation players in game time, and the animator's triggers, bools and
// states.
#include <gtest/gtest.h>

#include <string>

#include "TestEngine.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace hv {
namespace {

// Runs clips and state machines inside a test engine and checks where they stand after a counted
// number of frames. A fixture builds a small scene, keeps a raw pointer to the component its
// builder creates, and runs one frame before the test body starts. Thirty frames make half a
// second, so expected times come from counting frames. The time scale is set through static calls,
// and tests that stop it set it back to 1 themselves. The engine owns the scene, so the raw
// pointers are good only as long as it lives.
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        t = std::make_unique<hvtest::TestEngine>([this](Scene& s) {
            player = &s.createObject("man").addComponent<Animation>(AnimationClip::make("walk", 1, true));
            player->addClip(AnimationClip::make("fall", 0.5f));
        });
        t->frames(1);
    }
    std::unique_ptr<hvtest::TestEngine> t;
    Animation* player = nullptr;
};

TEST_F(AnimationTest, AClipThatDoesNotLoopEndsAfterItsLengthOfGameTime) {
    ASSERT_TRUE(player->play("fall"));
    t->frames(29);
    EXPECT_TRUE(player->isPlaying("fall"));
    EXPECT_NEAR(player->normalizedTime(), 29.f / 30, 1e-5f);
    t->frames(1);
    EXPECT_FALSE(player->isPlaying());
    // Compared exactly: thirty added float steps would seldom sum to 0.5, so the time has to be
    // set to the clip's length at the end.
    EXPECT_EQ(player->time(), 0.5f) << "holds its last pose";
    EXPECT_EQ(player->currentClip()->name, "fall");
}

TEST_F(AnimationTest, StoppedGameTimeHoldsItAndLoopsWrap) {
    player->play();  // the default clip
    EXPECT_TRUE(player->isPlaying("walk"));
    Time::setTimeScale(0);
    t->frames(10);
    EXPECT_EQ(player->time(), 0.f);
    Time::setTimeScale(1);
    // 90 frames are 1.5 s, one whole round of the 1 s walk and half of the next.
    t->frames(90);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->time(), 0.5f, 1e-4f);
}

TEST_F(AnimationTest, SettingAClipAndPlayingItSwitchesToItAndUnknownNamesAreRefused) {
    auto hit = AnimationClip::make("hitfall", 2);
    player->play();
    t->frames(5);
    // The walk is 5/60 s in by now, so the zero time below shows that the new clip starts from its
    // own beginning.
    player->setClip(hit);  // a pedestrian's fall on a hit
    player->play();
    EXPECT_TRUE(player->isPlaying("hitfall"));
    EXPECT_EQ(player->time(), 0.f);
    // Walk, fall and the new clip: setClip() also adds a clip the player did not have.
    EXPECT_EQ(player->clipCount(), 3u);

    EXPECT_FALSE(player->play("dance"));
    EXPECT_NE(t->logText().find("no clip named \"dance\""), std::string::npos);
    EXPECT_TRUE(player->isPlaying("hitfall")) << "a refused play changes nothing";
}

class AnimatorTest : public ::testing::Test {
protected:
    void build(std::function<void(Animator&)> setUp) {
        // setUp is captured by reference, so the builder may only run before build() returns.
        t = std::make_unique<hvtest::TestEngine>([&](Scene& s) {
            animator = &s.createObject("levelButton").addComponent<Animator>();
            setUp(*animator);
        });
        t->frames(1);
    }
    std::unique_ptr<hvtest::TestEngine> t;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TriggersAreRecordedAndStaySetWithoutATransitionToUseThem) {
    build([](Animator&) {});
    animator->setTrigger("Pressed");
    animator->setTrigger("Highlighted");
    animator->setTrigger("Pressed");
    t->frames(3);
    EXPECT_TRUE(animator->isTriggerSet("Pressed"));
    EXPECT_EQ(animator->triggerHistory(), (std::deque<std::string>{"Pressed", "Highlighted", "Pressed"}));
    // Resetting clears the one flag however often the trigger was set, and leaves other triggers
    // alone.
    animator->resetTrigger("Pressed");
    EXPECT_FALSE(animator->isTriggerSet("Pressed"));
    EXPECT_TRUE(animator->isTriggerSet("Highlighted"));
    EXPECT_EQ(animator->currentState(), "");

    // With the three above, 43 triggers have been set; the history drops its oldest entries to
    // stay at its limit.
    for (int i = 0; i < 40; ++i) animator->setTrigger(std::to_string(i));
    EXPECT_EQ(animator->triggerHistory().size(), Animator::kTriggerHistory);
    EXPECT_EQ(animator->triggerHistory().back(), "39");
}

TEST_F(AnimatorTest, ATriggerTransitionUsesTheTriggerOnceWhileEnabled) {
    build([](Animator& a) {
        a.addState("Idle", 1, true);
        a.addState("Pop", 0.25f, false, "Idle");
        // The empty source name lets the transition fire from Idle without naming it.
        a.addTriggerTransition("", "Pop", "Pressed");
    });
    animator->setEnabled(false);
    animator->setTrigger("Pressed");
    t->frames(5);
    // Nothing chose Idle: the state added first is the one an animator begins in.
    EXPECT_EQ(animator->currentState(), "Idle") << "a disabled animator does not move";
    EXPECT_TRUE(animator->isTriggerSet("Pressed"));

    animator->setEnabled(true);
    t->frames(1);
    EXPECT_EQ(animator->currentState(), "Pop");
    EXPECT_FALSE(animator->isTriggerSet("Pressed")) << "used up";
    t->frames(15);  // 0.25 s: the pop ends and goes back to idle
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, BoolsDriveTransitionsAndReenablingStartsOver) {
    build([](Animator& a) {
        a.addState("Off", 1);
        a.addState("Blink", 0.4f);
        a.addBoolTransition("Off", "Blink", "on", true);
        a.addBoolTransition("Blink", "Off", "on", false);
        // A transition to a state that was never added is turned down with false.
        EXPECT_FALSE(a.addTriggerTransition("Off", "Nowhere", "x"));
    });
    EXPECT_FALSE(animator->getBool("on"));
    animator->setBool("on", true);
    t->frames(1);
    EXPECT_EQ(animator->currentState(), "Blink");
    // The frame that switched to Blink added no time to it, so these 30 count from zero: 0.5 - 0.4
    // = 0.1 s.
    t->frames(30);  // 0.5 s of a 0.4 s loop
    EXPECT_EQ(animator->currentState(), "Blink");
    EXPECT_NEAR(animator->stateTime(), 0.1f, 1e-4f);

    animator->setEnabled(false);
    animator->setEnabled(true);
    EXPECT_EQ(animator->currentState(), "Off");
    EXPECT_EQ(animator->stateTime(), 0.f);
    EXPECT_TRUE(animator->getBool("on")) << "parameters are kept";
    // The bool is still true, so the first frame leaves Off again.
    t->frames(1);
    EXPECT_EQ(animator->currentState(), "Blink");
}

TEST_F(AnimatorTest, UnscaledModeRunsWhileGameTimeIsStopped) {
    build([](Animator& a) {
        a.addState("Pulse", 10);
        a.setUpdateMode(Animator::UpdateMode::UnscaledTime);
    });
    // build() has already run a frame, so progress is measured from here and not from zero.
    const float before = animator->stateTime();
    Time::setTimeScale(0);
    t->frames(30);
    EXPECT_NEAR(animator->stateTime() - before, 0.5f, 1e-4f);
    // Normal mode follows the stopped game time, so the next 30 frames add nothing.
    animator->setUpdateMode(Animator::UpdateMode::Normal);
    t->frames(30);
    EXPECT_NEAR(animator->stateTime() - before, 0.5f, 1e-4f);
    Time::setTimeScale(1);
}

}  // namespace
}  // namespace hv
