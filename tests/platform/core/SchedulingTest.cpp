// Scheduled calls and timed routines: game time, time scale 0, cancelling,
// and the end of a routine with its object.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace {

// The tests schedule calls and routines on a component, step the engine by frames or seconds, and
// read the counters afterwards. The engine steps 60 frames to the second, so the expected counts
// follow from the delays. Clock serves nearly all of them through Fixture, which builds it into a
// scene of its own. Eager is there for the last test, where the part of a routine before its first
// wait matters.
struct Eager : hv::ComponentOf<Eager> {
    static constexpr const char* kTypeName = "Eager";
    int step = 0;
    hv::Routine run() {
        step = 1;
        co_await hv::WaitForSeconds{0.1f};
        step = 2;
    }
};

class Clock : public hv::ComponentOf<Clock> {
public:
    static constexpr const char* kTypeName = "Clock";
    int fired = 0, otherFired = 0, updates = 0, ticks = 0;
    std::vector<float> stamps;

    void fire() {
        ++fired;
        stamps.push_back(hv::Time::time());
    }
    void other() { ++otherFired; }
    void update() override { ++updates; }

    // The loop has no end of its own, so the routine runs until the engine drops it. The interval
    // is taken by value and so stays valid across the waits.
    hv::Routine ticker(float every) {
        for (;;) {
            co_await hv::WaitForSeconds{every};
            ++ticks;
            stamps.push_back(hv::Time::time());
        }
    }
    hv::Routine frameTicker() {
        for (;;) {
            co_await hv::NextFrame{};
            ++ticks;
        }
    }
};

struct Fixture {
    hv::GameObject* obj = nullptr;
    Clock* clock = nullptr;
    // This member must stay last: its initialiser runs the lambda that sets obj and clock, and
    // their own null initialisers would wipe those values if they ran later.
    hvtest::TestEngine t{[this](hv::Scene& s) {
        obj = &s.createObject("clock");
        clock = &obj->addComponent<Clock>();
    }};
};

TEST(Scheduling, InvokeFiresOnceAfterItsDelayOfGameTime) {
    Fixture f;
    f.clock->Invoke(&Clock::fire, 0.5f);
    // 29 frames make about 0.483 s, just short of the delay; the 30th reaches 0.5 s.
    f.t.frames(29);
    EXPECT_EQ(f.clock->fired, 0);
    f.t.frames(1);
    EXPECT_EQ(f.clock->fired, 1);
    EXPECT_NEAR(f.clock->stamps[0], 0.5f, 1e-4);
    f.t.seconds(2);
    EXPECT_EQ(f.clock->fired, 1);
}

TEST(Scheduling, CancelInvokeRemovesOnlyThatOperation) {
    Fixture f;
    f.clock->Invoke(&Clock::fire, 0.2f);
    // Both calls have the same delay, so only the cancelling can make their counts differ.
    f.clock->Invoke(&Clock::other, 0.2f);
    EXPECT_TRUE(f.clock->IsInvoking(&Clock::fire));
    f.clock->CancelInvoke(&Clock::fire);
    EXPECT_FALSE(f.clock->IsInvoking(&Clock::fire));
    f.t.seconds(1);
    EXPECT_EQ(f.clock->fired, 0);
    EXPECT_EQ(f.clock->otherFired, 1);
}

TEST(Scheduling, TimeScaleZeroFreezesCallsAndRoutinesButNotUpdates) {
    Fixture f;
    f.clock->Invoke(&Clock::fire, 1.0f);
    f.clock->startRoutine(f.clock->ticker(0.25f));
    // The ticks fall at 0.25 and 0.5 s. After the freeze, another half second brings those at 0.75
    // and 1.0 s, and the call due at 1.0 s.
    f.t.seconds(0.5f);
    EXPECT_EQ(f.clock->ticks, 2);
    hv::Time::setTimeScale(0);
    int updatesBefore = f.clock->updates;
    f.t.seconds(10);
    EXPECT_EQ(f.clock->fired, 0);
    EXPECT_EQ(f.clock->ticks, 2);
    // Ten real seconds at 60 frames each: update() runs on although game time stands at 0.5 s.
    EXPECT_EQ(f.clock->updates - updatesBefore, 600);
    EXPECT_NEAR(hv::Time::time(), 0.5f, 1e-4);
    hv::Time::setTimeScale(1);
    f.t.seconds(0.5f);
    EXPECT_EQ(f.clock->fired, 1);
    EXPECT_EQ(f.clock->ticks, 4);
}

TEST(Scheduling, NextFrameRoutineStopsAtTimeScaleZero) {
    Fixture f;
    f.clock->startRoutine(f.clock->frameTicker());
    f.t.frames(3);
    EXPECT_EQ(f.clock->ticks, 3);
    // Unlike update(), a wait for the next frame does not complete while the time scale is 0.
    hv::Time::setTimeScale(0);
    f.t.frames(5);
    EXPECT_EQ(f.clock->ticks, 3);
}

TEST(Scheduling, HalfTimeScaleDoublesTheRealWait) {
    Fixture f;
    hv::Time::setTimeScale(0.5f);
    f.clock->Invoke(&Clock::fire, 1.0f);
    // 1.9 real seconds at half scale are 0.95 s of game time; the last 0.1 s completes the 1.0.
    f.t.seconds(1.9f);
    EXPECT_EQ(f.clock->fired, 0);
    f.t.seconds(0.1f);
    EXPECT_EQ(f.clock->fired, 1);
}

TEST(Scheduling, RoutineEndsWhenItsObjectIsDeactivatedButACallSurvives) {
    Fixture f;
    f.clock->startRoutine(f.clock->ticker(0.1f));
    f.clock->Invoke(&Clock::fire, 0.5f);
    f.t.seconds(0.2f);
    EXPECT_EQ(f.clock->ticks, 2);
    // By now 0.2 s have passed, so the call due at 0.5 s falls within the inactive second.
    f.obj->setActive(false);
    f.t.seconds(1);
    f.obj->setActive(true);
    f.t.seconds(1);
    EXPECT_EQ(f.clock->ticks, 2);  // not resumed by reactivation
    EXPECT_EQ(f.clock->fired, 1);  // the scheduled call went on while inactive
}

TEST(Scheduling, DisablingTheComponentKeepsItsRoutinesAndCalls) {
    Fixture f;
    f.clock->startRoutine(f.clock->ticker(0.1f));
    f.clock->Invoke(&Clock::fire, 0.3f);
    f.clock->setEnabled(false);
    f.t.seconds(0.5f);
    // Ticks at 0.1, 0.2, 0.3, 0.4 and 0.5 s: a disabled component keeps its routine, where a
    // deactivated object loses it.
    EXPECT_EQ(f.clock->ticks, 5);
    EXPECT_EQ(f.clock->fired, 1);
}

TEST(Scheduling, DestroyEndsRoutinesAndCalls) {
    Fixture f;
    f.clock->startRoutine(f.clock->ticker(0.1f));
    f.clock->Invoke(&Clock::fire, 0.5f);
    f.t.scene().destroy(f.obj);
    f.t.frames(1);
    f.t.seconds(1);  // nothing may touch the freed component
    EXPECT_EQ(f.t.scene().find("clock"), nullptr);
}

TEST(Scheduling, InvokeRepeatingKeepsItsRate) {
    Fixture f;
    f.clock->InvokeRepeating(&Clock::fire, 0.5f, 0.25f);
    f.t.seconds(1.0f);
    EXPECT_EQ(f.clock->fired, 3);  // 0.5, 0.75, 1.0
    // Cancelling by method also stops a repeating call, not just one that is still to fire for the
    // first time.
    f.clock->CancelInvoke(&Clock::fire);
    f.t.seconds(1);
    EXPECT_EQ(f.clock->fired, 3);
}

TEST(Scheduling, RoutineStartsRunningAtOnceUpToItsFirstWait) {
    hv::GameObject* o = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) { o = &s.createObject("o"); });
    auto& e = o->addComponent<Eager>();
    e.startRoutine(e.run());
    // No frame has run since startRoutine(), so step 1 was set inside that call.
    EXPECT_EQ(e.step, 1);
    t.seconds(0.1f);
    EXPECT_EQ(e.step, 2);
}

}  // namespace
