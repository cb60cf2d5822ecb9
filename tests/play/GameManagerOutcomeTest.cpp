// Completion, failure, moving on and the doubled reward.
#include <gtest/gtest.h>

#include <vector>

#include "RunFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "play/GameManager.h"
#include "play/Progression.h"
#include "play/Timer.h"

namespace {

TEST(GameplayProgress, CompletionWritesProgressThatNeverGoesDown) {
    struct Case {
        int mode, level, parking;
        const char* key;
        int stored;    // -1: absent
        int expected;  // -1: absent
        const char* why;
    } cases[] = {
        {3, 4, 0, "TruckLevelCompleted", 4, 5, "career level 4 opens level 5"},
        {3, 2, 0, "TruckLevelCompleted", 5, 5, "a replay of level 2 keeps 5 (never lowered)"},
        {3, 1, 0, "TruckLevelCompleted", -1, 2, "first completion from an empty store"},
        {3, 14, 0, "TruckLevelCompleted", 14, 15, "the last step"},
        {3, 15, 0, "TruckLevelCompleted", 15, 15, "level 15 writes nothing"},
        {2, 1, 0, "TimeModeLevelCompleted", 3, 4, "time trial counts completions, whatever the level"},
        {2, 9, 0, "TimeModeLevelCompleted", 15, 15, "capped at 15"},
        {4, 1, 5, "parkingunlock", 5, 6, "parking 5 opens 6"},
        {4, 1, 3, "parkingunlock", 9, 9, "a parking replay keeps 9"},
        {4, 1, 12, "parkingunlock", 12, 12, "parking 12 writes nothing"},
        {1, 3, 0, "TruckLevelCompleted", 3, 3, "free mode changes no progress"},
    };
    // Progress is the higher of the stored value and the level opened. Replaying level 2 would
    // open 3, so a stored 5 stays, while level 4 with a stored 4 gives 5. Time trial adds one to
    // the stored count instead, which is why its level 1 turns 3 into 4.
    for (const auto& c : cases) {
        RunFixture::Prefs p{{"mode", c.mode},
                            {"StartTruckLevel", c.level},
                            {"parking", c.parking},
                            {"Coins", 100}};
        // A stored -1 leaves the key out of the store altogether, so the first completion is
        // tested against a missing entry and not against a zero.
        if (c.stored >= 0) p[c.key] = c.stored;
        RunFixture f(p);
        f.t->frames(1);
        f.gm->LevelComplete();
        EXPECT_EQ(f.pref(c.key, -1), c.expected) << c.why;
        // The reward is 250 on top of the 100 put in, and it is paid in each case, including
        // replays, capped levels and free mode.
        EXPECT_EQ(f.pref("Coins"), 350) << c.why;
        EXPECT_EQ(hv::Time::timeScale(), 0) << c.why;
        EXPECT_TRUE(f.active("levelCompletePanel")) << c.why;
        EXPECT_FALSE(f.active("minimaps")) << c.why;
    }
}

TEST(GameplayOutcome, TheFailurePanelSaysWhyOnALineOfItsOwn) {
    for (RunEnd end : {RunEnd::CargoLost, RunEnd::FellInWater, RunEnd::OutOfFuel, RunEnd::TimeUp,
                       RunEnd::HitHazard, RunEnd::LeftRoad}) {
        RunFixture f({{"mode", 3}, {"StartTruckLevel", 3}});
        // The label is attached by the test so that there is something to read the reason from. It
        // sits on the panel that endRun() shows.
        f.gm->failureReason = &f.gm->gameOverPanel->addComponent<hv::Text>();
        f.t->frames(1);
        f.gm->endRun(end);
        EXPECT_TRUE(f.active("gameOverPanel")) << describe(end);
        // The expected words come from describe() itself, so the wording can change without
        // touching this test; what counts is that the panel shows the reason for this particular
        // end.
        EXPECT_EQ(f.gm->failureReason->text(), describe(end));
    }
    // A failure called without a reason (a script, a button) says none.
    RunFixture f({{"mode", 3}, {"StartTruckLevel", 3}});
    // The label starts with a leftover text, so the check proves that GameOver() clears it. A
    // label that began empty would pass even if nothing were written.
    f.gm->failureReason = &f.gm->gameOverPanel->addComponent<hv::Text>("stale");
    f.t->frames(1);
    f.gm->GameOver();
    EXPECT_EQ(f.gm->failureReason->text(), "");
}

TEST(GameplayOutcome, TheCompletionPanelShowsTheTimeTrialsTimeLeft) {
    struct Case {
        int mode;
        const char* line;
        const char* why;
    } cases[] = {
        {2, "Time left 0:35.50", "time trial: the countdown stood still at the goal"},
        {3, "", "career has no countdown"},
    };
    for (const Case& c : cases) {
        RunFixture f({{"mode", c.mode}, {"StartTruckLevel", 2}, {"TimeModeLevelCompleted", 2}});
        f.gm->timeLeftLine = &f.gm->levelCompletePanel->addComponent<hv::Text>();
        // The list counts from 0, so level 2 reads timerr[1]. Driving is never started here, so
        // the countdown does not run and 35.5 s comes out as exactly 0:35.50. The career case has
        // the same timer in place and must still show no line.
        f.gm->timerr[1]->addComponent<Timer>().timeLeft = 35.5f;
        f.t->frames(1);
        f.gm->endRun(RunEnd::Completed);
        EXPECT_EQ(f.gm->timeLeftLine->text(), c.line) << c.why;
    }
}

TEST(GameplayProgress, EveryGameOverRepeatsItsSteps) {
    RunFixture f({{"mode", 3}, {"StartTruckLevel", 3}});
    f.t->frames(1);
    f.gm->GameOver();
    EXPECT_TRUE(f.active("gameOverPanel"));
    EXPECT_EQ(hv::Time::timeScale(), 0);
    // The panel is hidden by hand between the two calls. If the second call were skipped as a
    // repeat, the panel would stay hidden.
    f.gm->gameOverPanel->setActive(false);
    f.gm->GameOver();
    EXPECT_TRUE(f.active("gameOverPanel")) << "no guard: shown again";
}

// What "next" does after each level, by where its rules say it leads; a
// level outside the table (0, 16) leads on as the later levels do.
TEST(GameplayProgress, NextLevelLeadsOnByTheLevelJustPlayed) {
    using After = Progression::Afterwards;
    struct Effect {
        bool stepsLevel;      // "StartTruckLevel" raised by one
        bool dayNightChoice;  // nightModePanel shown
        bool upgradePanel;    // euroTruck_Upgrade_Panel shown
        const char* scene;    // scene loaded, nullptr: none
        int truckPanel, upgradeRequest;
        bool gridRequest;  // "TruckLevelsPanel" (career, time trial) or "parkingLevelsPanel" "On"
    };
    // Translates a destination into what must be seen after NextLevel(). Which level leads where
    // is taken from Progression below, so a change to those rules moves the expectations with it,
    // while the effects of each destination are fixed here.
    auto effect = [](After a) -> Effect {
        switch (a) {
            case After::NextLevel: return {true, true, false, nullptr, -1, -1, false};
            case After::Garage: return {false, false, false, "MainMenu", 1, 1, false};
            case After::UpgradeOffer: return {false, false, true, nullptr, -1, -1, false};
            case After::NextLevelAndGrid: return {true, true, false, nullptr, -1, -1, true};
        }
        return {};
    };
    struct Case {
        int mode, level;
    };
    std::vector<Case> cases;
    // The loop starts one below the first career level and ends one above the last, so both ends
    // outside the table are covered along with all levels inside it.
    for (int level = 0; level <= Progression::kCareerLevels + 1; ++level) cases.push_back({3, level});
    cases.push_back({2, 12});
    cases.push_back({4, 9});  // parking steps "StartTruckLevel", not "parking"
    for (const auto& c : cases) {
        // afterwards() is asked about the level number in every mode, so time trial and parking
        // follow the same table as career.
        const Effect e = effect(Progression::shipped().afterwards(c.level));
        RunFixture f({{"mode", c.mode}, {"StartTruckLevel", c.level}, {"parking", 2}});
        f.t->engine().scenes().registerScene("MainMenu", [](hv::Scene&) {});
        f.t->frames(1);
        f.gm->NextLevel();
        EXPECT_EQ(f.pref("StartTruckLevel"), c.level + (e.stepsLevel ? 1 : 0)) << c.level;
        EXPECT_EQ(f.pref("parking"), 2) << c.level;
        EXPECT_EQ(f.active("nightModePanel"), e.dayNightChoice) << c.level;
        EXPECT_EQ(f.active("euroTruck_Upgrade_Panel"), e.upgradePanel) << c.level;
        EXPECT_EQ(f.pref("TruckPanel", -1), e.truckPanel) << c.level;
        EXPECT_EQ(f.pref("UpgradePanel", -1), e.upgradeRequest) << c.level;
        // The request to open a level grid goes under one of two keys depending on the mode. Both
        // keys are checked, so a request sent to the wrong grid fails as well.
        bool careerGrid = c.mode == 2 || c.mode == 3;
        EXPECT_EQ(f.text("TruckLevelsPanel"), e.gridRequest && careerGrid ? "On" : "") << c.level;
        EXPECT_EQ(f.text("parkingLevelsPanel"), e.gridRequest && !careerGrid ? "On" : "") << c.level;
        EXPECT_NE(f.t->logText().find(e.gridRequest ? "ELSE" : std::to_string(c.level)), std::string::npos)
            << c.level;
        // The load happens in this frame, so the preferences are checked before it and the scene
        // name after it. "Test" means that no other scene was loaded.
        f.t->frames(1);
        EXPECT_EQ(f.t->engine().scene()->name(), e.scene ? e.scene : "Test") << c.level;
    }
}

TEST(GameplayProgress, NextLevel8ReturnsToTheShowroomKeepingTheLevel) {
    RunFixture f({{"mode", 3}, {"StartTruckLevel", 7}});
    f.t->engine().scenes().registerScene("MainMenu", [](hv::Scene&) {});
    f.t->frames(1);
    f.gm->NextLevel8();
    f.t->frames(1);
    EXPECT_EQ(f.pref("TruckPanel"), 1);
    // This is where it differs from NextLevel() leading to the garage: the truck panel is
    // requested but the upgrade panel is not, and the level stays at 7.
    EXPECT_EQ(f.pref("UpgradePanel", -1), -1);
    EXPECT_EQ(f.pref("StartTruckLevel"), 7);
    EXPECT_EQ(f.t->engine().scene()->name(), "MainMenu");
}

TEST(GameplayProgress, EachCompletedDoublingVideoPays250) {
    RunFixture f({{"Coins", 250}});
    f.t->frames(1);
    // No run is completed here, so the panel is switched on by hand to show that the reward closes
    // it.
    f.gm->levelCompletePanel->setActive(true);
    f.gm->Got_Double_Coins();
    EXPECT_EQ(f.pref("Coins"), 500);
    EXPECT_FALSE(f.active("levelCompletePanel"));
    EXPECT_TRUE(f.active("rewardAchievedPanel"));
    // A second call pays again, 500 to 750, so a caller must make exactly one call for each
    // finished video.
    f.gm->Got_Double_Coins();
    EXPECT_EQ(f.pref("Coins"), 750) << "the receiver keeps no count: the ad layer pays once per video";
}

}  // namespace
