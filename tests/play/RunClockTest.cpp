// The run's clock, its ghost samples and what a completion records.
#include "play/RunClock.h"

#include <gtest/gtest.h>

#include "RunFixture.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"
#include "play/Ghosts.h"

namespace {

// A run with a clock and the completion panel's lines, released at once.
struct ClockedRun : RunFixture {
    // The clock is added after the fixture's scene has run one frame and is handed to the manager
    // through runClock. A second frame runs with it in place before canvason() is called.
    explicit ClockedRun(Prefs prefs) : RunFixture(std::move(prefs)) {
        t->frames(1);
        hv::GameObject& holder = scene().createObject("clock");
        clock = &holder.addComponent<RunClock>();
        clock->runTime = &scene().createObject("runTime").addComponent<hv::Text>();
        clock->bestTime = &scene().createObject("bestTime").addComponent<hv::Text>();
        clock->newBest = &scene().createObject("newBest");
        gm->runClock = clock;
        t->frames(1);
        gm->canvason();
    }
    // Drives `steps` fixed steps after the release, then enters the goal
    // and completes the level.
    void driveAndComplete(int steps) {
        // Counting begins with this call. One frame here is one fixed step of a sixtieth of a
        // second, so 120 steps come to 2000 ms.
        gm->instructionfalse();
        t->frames(steps);
        // The goal comes before the completion because it stops the clock, and LevelComplete()
        // then records the time at which it stands.
        clock->goalReached();
        gm->LevelComplete();
    }
    RunClock* clock = nullptr;
};

const ClockedRun::Prefs kCareer1{{"mode", 3}, {"StartTruckLevel", 1}, {"TruckNo", 1}};

}  // namespace

TEST(RunClock, CountsFixedStepsFromTheReleaseToTheGoalAndStandsStillWhilePaused) {
    ClockedRun r(kCareer1);
    r.t->frames(30);
    EXPECT_FALSE(r.clock->started()) << "the opening and the briefing do not count";
    r.gm->instructionfalse();
    // Read before the next frame moves anything, so it can be compared exactly with the first
    // recorded pose.
    const hv::Vec3 atRelease = r.gm->finalJeep->transform().position();
    r.t->frames(60);
    hv::Time::setTimeScale(0);
    r.t->frames(30);
    // The scale has to return to 1 for the last 30 frames to count. The total is 60 + 30 = 90
    // steps, with nothing from the 30 paused ones.
    hv::Time::setTimeScale(1);
    r.t->frames(30);
    EXPECT_EQ(r.clock->fixedSteps(), 90);
    r.clock->goalReached();
    // Frames run after the goal must leave the count at 90, which is 90 / 60 = 1.5 s, or 1500 ms.
    r.t->frames(30);
    EXPECT_FALSE(r.clock->running());
    EXPECT_EQ(r.clock->fixedSteps(), 90);
    EXPECT_EQ(r.clock->milliseconds(), 1500);
    // A sample every third step, the first at the release.
    ASSERT_EQ(r.clock->recording().poses.size(), 30u);
    EXPECT_EQ(r.clock->recording().poses.front().position, atRelease);
    EXPECT_EQ(r.clock->recording().truck, 1);
}

TEST(RunClock, AFirstCompletionStoresTheBestAndTheGhostOfTheRun) {
    // No best time is stored beforehand, so whatever time this run takes becomes the new best.
    ClockedRun r(kCareer1);
    r.driveAndComplete(120);
    EXPECT_EQ(r.pref("BestTimeCareer1"), 2000);
    EXPECT_EQ(r.clock->runTime->text(), "Time 0:02.00");
    EXPECT_EQ(r.clock->bestTime->text(), "Best 0:02.00");
    EXPECT_TRUE(r.active("newBest"));
    // Loaded from storage and not taken from the clock, which proves that the ghost was written
    // and can be read back.
    auto ghost = Ghosts::load({BestTimes::Kind::Career, 1});
    ASSERT_TRUE(ghost);
    EXPECT_EQ(ghost->timeMs, 2000);
    // 120 steps with one sample every third step make 40 poses.
    EXPECT_EQ(ghost->poses.size(), 40u);
    EXPECT_EQ(r.pref("Coins"), 250) << "the completion's other writes are made as before";
    EXPECT_EQ(r.pref("TruckLevelCompleted"), 2);
}

TEST(RunClock, ASlowerRunKeepsTheBestAndItsGhost) {
    // The best of 1500 ms is stored without a ghost. The run takes 2000 ms, so both the number and
    // the absence of a ghost file must survive it.
    ClockedRun r({{"mode", 2}, {"StartTruckLevel", 4}, {"TruckNo", 1}, {"BestTimeTimeTrial4", 1500}});
    r.driveAndComplete(120);
    EXPECT_EQ(r.pref("BestTimeTimeTrial4"), 1500);
    EXPECT_EQ(r.clock->runTime->text(), "Time 0:02.00");
    EXPECT_EQ(r.clock->bestTime->text(), "Best 0:01.50");
    EXPECT_FALSE(r.active("newBest"));
    EXPECT_FALSE(std::filesystem::exists(Ghosts::file({BestTimes::Kind::TimeTrial, 4})));
}

TEST(RunClock, ParkingShowsTheTimeAndKeepsNoBest) {
    // StartTruckLevel is set as well, so a completion that took the parking run for a career or
    // time trial run would leave a best time under level 2.
    ClockedRun r({{"mode", 4}, {"parking", 2}, {"StartTruckLevel", 2}, {"TruckNo", 1}});
    r.driveAndComplete(90);
    EXPECT_EQ(r.clock->runTime->text(), "Time 0:01.50");
    EXPECT_EQ(r.clock->bestTime->text(), "");
    EXPECT_FALSE(r.active("newBest"));
    // -999 is what pref() returns for a key that is absent, so this says that nothing was written.
    EXPECT_EQ(r.pref("BestTimeCareer2"), -999);
    EXPECT_EQ(r.pref("BestTimeTimeTrial2"), -999);
}

TEST(RunClock, ACompletionWithoutADriveShowsNoTime) {
    ClockedRun r(kCareer1);
    // instructionfalse() was not called, so the clock never started. Storing its zero would leave
    // a best time that no real run could beat.
    r.gm->LevelComplete();
    EXPECT_EQ(r.clock->runTime->text(), "");
    EXPECT_EQ(r.pref("BestTimeCareer1"), -999);
}
