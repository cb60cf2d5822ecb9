// Every level can be completed as designed: the autopilot plays each career
// level with the truck it needs, each time-trial level against its
// countdown and each parking level, from the stored selection, and must
// reach the goal with the whole load on board, without the tank running dry
// (pumps and drop points as placed) and, in the time trial, before the clock
// runs out. Each run prints one line of the level table.
#include <gtest/gtest.h>

#include <cstdio>

#include "LevelRun.h"
#include "platform/core/GameObject.h"
#include "platform/store/Prefs.h"
#include "play/GameManager.h"
#include "play/Progression.h"

namespace {

using levels::Selection;

// Each level of the three modes, with the coins a player who got there has.
std::vector<Selection> allRuns() {
    std::vector<Selection> out;
    for (RunMode m : {RunMode::Career, RunMode::TimeTrial, RunMode::Parking})
        for (int n = 1; n <= Progression::lastLevel(m); ++n) out.push_back({m, n, 0, 250 * (n - 1)});
    return out;
}

class LevelPlaythrough : public testing::TestWithParam<Selection> {};

TEST_P(LevelPlaythrough, TheAutopilotCompletesItWithTheLoadWithinFuelAndTime) {
    const Selection s = GetParam();
    levels::LevelRun run(s);
    levels::Outcome o = run.autoplay(600);

    ASSERT_TRUE(o.finished) << "still " << o.phase << " after 600 s";
    ASSERT_EQ(o.outcome, "completed") << s.name();
    EXPECT_TRUE(o.completePanel);
    EXPECT_FALSE(o.gameOverPanel);
    ASSERT_TRUE(o.goalAt.has_value());

    // Progress and pay: the next level opens (up to the last one) and 250
    // coins come in, less 100 for each pump the autopilot paid at.
    auto* prefs = hv::Prefs::instance();
    EXPECT_EQ(prefs->GetInt(Progression::progressKey(s.mode)),
              std::min(s.level + 1, Progression::lastLevel(s.mode)));
    int spent = s.coins + 250 - o.coins;
    EXPECT_GE(spent, 0);
    EXPECT_EQ(spent % 100, 0) << "coins " << o.coins;

    // The load: every piece of the level's set was put on and is still there.
    int cargoSet = s.mode == RunMode::Parking ? -1 : Progression::shipped().level(s.level)->cargoSet;
    if (cargoSet >= 0) {
        hv::GameObject* set = run.gm().cargoObjects.at(std::size_t(cargoSet));
        EXPECT_EQ(o.cargoLoaded, int(set->children().size()));
        EXPECT_EQ(o.cargoOnTruck, o.cargoLoaded) << "pieces fell off";
    } else {
        EXPECT_EQ(o.cargoLoaded, 0);
    }
    EXPECT_FALSE(o.cargoTouchedGround);

    // Fuel: never dry, no refill offer.
    EXPECT_FALSE(o.refillOffered);
    EXPECT_GT(o.minFuel, 0.f);
    ASSERT_TRUE(o.fuelAtGoal.has_value());

    if (s.mode == RunMode::TimeTrial) {
        ASSERT_TRUE(o.countdownLeft.has_value());
        EXPECT_GT(*o.countdownLeft, 0.f) << "the clock ran out";
    }

    char row[200];
    std::snprintf(row, sizeof row, "| %-12s | %5.0f m | %6.1f s | %3.0f %% | %6s | clearance %.2f m (%s)",
                  s.name().c_str(), o.routeLength, *o.goalAt, *o.fuelAtGoal * 100,
                  o.countdownLeft ? (std::to_string(int(*o.countdownLeft)) + " s").c_str() : "-",
                  o.clearance.value_or(-1), o.closestVolume.c_str());
    std::printf("%s\n", row);
    RecordProperty("table", row);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelPlaythrough, testing::ValuesIn(allRuns()),
                         [](const testing::TestParamInfo<Selection>& i) { return i.param.name(); });

}  // namespace
