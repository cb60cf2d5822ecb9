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
#include "platform/store/PrefKeys.h"
#include "platform/store/Prefs.h"
#include "play/GameManager.h"

namespace {

using levels::Mode;
using levels::Selection;

// The cargo set each career / time-trial level loads, -1 for none.
int cargoSet(int level) {
    switch (level) {
        case 1:
        case 6:
        case 12: return 0;
        case 2:
        case 7: return 1;
        case 3:
        case 5: return 2;
        case 4: return 3;
        default: return -1;
    }
}

std::vector<Selection> allRuns() {
    std::vector<Selection> out;
    for (Mode m : {Mode::Career, Mode::TimeTrial})
        for (int n = 1; n <= 15; ++n) out.push_back({m, n, levels::requiredTruck(m, n), 250 * (n - 1)});
    for (int n = 1; n <= 12; ++n) out.push_back({Mode::Parking, n, 1, 250 * (n - 1)});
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
    namespace k = hv::keys;
    switch (s.mode) {
        case Mode::Career:
            EXPECT_EQ(prefs->GetInt(k::kTruckLevelCompleted), std::min(s.level + 1, 15));
            break;
        case Mode::TimeTrial:
            EXPECT_EQ(prefs->GetInt(k::kTimeModeLevelCompleted), std::min(s.level + 1, 15));
            break;
        case Mode::Parking: EXPECT_EQ(prefs->GetInt(k::kParkingUnlock), std::min(s.level + 1, 12)); break;
    }
    int spent = s.coins + 250 - o.coins;
    EXPECT_GE(spent, 0);
    EXPECT_EQ(spent % 100, 0) << "coins " << o.coins;

    // The load: every piece of the level's set was put on and is still there.
    if (s.mode != Mode::Parking && cargoSet(s.level) >= 0) {
        hv::GameObject* set = run.gm().cargoObjects.at(std::size_t(cargoSet(s.level)));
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

    if (s.mode == Mode::TimeTrial) {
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
