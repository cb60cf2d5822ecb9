// The daily reward: one claim per local calendar day, seven days round.
#include <gtest/gtest.h>

#include <fstream>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/DailyReward.h"
#include "platform/store/Prefs.h"

namespace {

using hv::CalendarDate;
using hv::DailyReward;

// Runs the daily reward component inside a real test engine while the test itself decides what day
// it is. Scene tests hand a RewardFixture to rewardScene, whose callback creates the component,
// gives it a clock that reads this calendar and records paid prizes in the fixture. Stepping or
// setting the date between claims therefore stands in for waiting. The claim state lives in Prefs,
// so it can outlast the component. The last tests check the prize file parser and the day
// arithmetic that the date stepping relies on.
struct Calendar {
    CalendarDate today{2025, 3, 30};
    // Goes forward by exactly one day number, carrying into the next month or year. From 31 March
    // 2025 the day becomes 32, which is not valid, so the date turns into 1 April and the loop
    // ends.
    void nextDay() {
        // The goal is fixed before the loop because today changes inside it.
        long n = today.dayNumber() + 1;
        // Back from a day number by stepping the date; simple and exact.
        while (today.dayNumber() < n) {
            ++today.day;
            // The end of a month is found by valid() refusing the day, so leap years need no code
            // here. After 31 December the month reaches 13 and the year moves on too.
            if (!today.valid()) {
                today.day = 1;
                if (++today.month > 12) {
                    today.month = 1;
                    ++today.year;
                }
            }
        }
    }
};

// The reward pointer is set by the scene callback, so it is null until an engine has built the
// scene. Declare the fixture before the engine: the callbacks keep references to it.
struct RewardFixture {
    Calendar cal;
    DailyReward* reward = nullptr;
    std::vector<hv::DailyPrize> heard;
};

// The returned callback may run again on a reload. It then points f.reward at the new component
// and registers the handler there, while f.heard keeps what it already held.
std::function<void(hv::Scene&)> rewardScene(RewardFixture& f) {
    return [&f](hv::Scene& s) {
        f.reward = &s.createObject("daily_bonus").addComponent<DailyReward>();
        // The clock reads f.cal at the time of the call, so a later change of date is seen without
        // setting it again.
        f.reward->setClock([&f] { return f.cal.today; });
        f.reward->addPrizeClaimedHandler([&f](const hv::DailyPrize& p) { f.heard.push_back(p); });
    };
}

TEST(DailyRewardTest, OneClaimPerDay) {
    RewardFixture f;
    hvtest::TestEngine t(rewardScene(f));
    EXPECT_TRUE(f.reward->canClaim());
    auto first = f.reward->claim();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->day, 1);
    EXPECT_FALSE(f.reward->canClaim());
    EXPECT_FALSE(f.reward->claim());
    EXPECT_EQ(f.heard.size(), 1u);
    EXPECT_NE(t.logText().find("already claimed today"), std::string::npos);
    auto& prefs = *hv::Prefs::instance();
    // The fallback of -1 matches neither expected value, so a key that was not written fails the
    // test. The stored day is the one just paid, not the one due next.
    EXPECT_EQ(prefs.GetInt(DailyReward::kLastClaimDayKey, -1), int(f.cal.today.dayNumber()));
    EXPECT_EQ(prefs.GetInt(DailyReward::kDayKey, -1), 1);
}

// Nine claims run from 30 March to 7 April. The seventh pays day 7 and the eighth starts again at
// day 1.
TEST(DailyRewardTest, ConsecutiveDaysWalkTheCalendarAndWrapAfterSeven) {
    RewardFixture f;
    hvtest::TestEngine t(rewardScene(f));
    std::vector<int> days;
    for (int i = 0; i < 9; ++i) {
        auto p = f.reward->claim();
        ASSERT_TRUE(p) << "claim " << i;
        days.push_back(p->day);
        f.cal.nextDay();  // crosses into April on the way
    }
    EXPECT_EQ(days, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
    // The handler got each day's prize from the asset table.
    ASSERT_EQ(f.heard.size(), 9u);
    // The list counts from 0 and the prize days from 1, so index 6 is day 7 and index 1 is day 2.
    EXPECT_EQ(f.heard[6].unit, "Coins");
    EXPECT_EQ(f.heard[6].amount, 500);
    EXPECT_EQ(f.heard[1].amount, 100);
}

TEST(DailyRewardTest, MissedDayStartsOverAndABackwardClockPaysNothing) {
    RewardFixture f;
    hvtest::TestEngine t(rewardScene(f));
    f.reward->claim();
    f.cal.nextDay();
    f.reward->claim();
    EXPECT_EQ(f.reward->currentDay(), 2);  // claimed today: shows the day it paid
    f.cal.nextDay();
    f.cal.nextDay();  // a day missed
    // The claims were on 30 and 31 March and it is now 2 April. Before a claim, currentDay gives
    // the day that would be paid, here 1 and not 3.
    EXPECT_EQ(f.reward->currentDay(), 1);
    EXPECT_EQ(f.reward->claim()->day, 1);
    f.cal.today = {2025, 1, 1};  // the clock was set back
    EXPECT_FALSE(f.reward->canClaim());
    EXPECT_FALSE(f.reward->claim());
    EXPECT_NE(t.logText().find("before the last claim"), std::string::npos);
}

TEST(DailyRewardTest, ClaimSurvivesAReloadOfTheScene) {
    RewardFixture f;
    hvtest::TestEngine t(rewardScene(f));
    f.reward->claim();
    t.engine().scenes().load(0);
    t.frames(1);
    // A new panel, the same store: today's prize is gone.
    EXPECT_FALSE(f.reward->canClaim());
    f.cal.nextDay();
    // Day 2 shows that the place in the week was kept as well as the date; a forgotten claim would
    // pay day 1.
    EXPECT_EQ(f.reward->claim()->day, 2);
}

TEST(DailyRewardTest, RemovedHandlerHearsNothing) {
    RewardFixture f;
    hvtest::TestEngine t(rewardScene(f));
    int calls = 0;
    // This is a second handler beside the fixture's own. Removing it by id must leave the other,
    // and the one entry in f.heard proves that the claim did reach the handlers.
    int id = f.reward->addPrizeClaimedHandler([&](const hv::DailyPrize&) { ++calls; });
    f.reward->removePrizeClaimedHandler(id);
    f.reward->claim();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(f.heard.size(), 1u);
}

TEST(DailyRewardTest, PrizeFileIsCheckedBeforeUse) {
    struct Case {
        const char* why;
        const char* json;
        const char* error;
    };
    // The last two cases hold seven entries, so the count is right and the error has to name the
    // faulty field of entry 0.
    const Case cases[] = {
        {"not JSON", "{days", "not valid JSON"},
        {"no days", R"({"prizes": []})", "no \"days\" array"},
        {"six days",
         R"({"days": [{"unit":"Coins","amount":1},{"unit":"Coins","amount":1},{"unit":"Coins","amount":1},{"unit":"Coins","amount":1},{"unit":"Coins","amount":1},{"unit":"Coins","amount":1}]})",
         "6 entries"},
        {"negative amount", R"({"days": [{"unit":"Coins","amount":-5},{},{},{},{},{},{}]})",
         "days[0].amount"},
        {"missing unit", R"({"days": [{"amount":5},{},{},{},{},{},{}]})", "days[0].unit"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_TRUE(DailyReward::parsePrizes(c.json, error).empty()) << c.why;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.why << ": " << error;
    }
    hvtest::TestEngine t;
    auto& r = t.scene().createObject("panel").addComponent<DailyReward>();
    auto dir = hvtest::freshDir("prizes");
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // loadPrizes reads it.
    std::ofstream(dir / "bad.json") << "{days";
    r.loadPrizes(dir / "bad.json");
    // reward() takes a day from 1 to 7 while the built-in table is indexed from 0, hence 7 against
    // 6.
    EXPECT_EQ(r.reward(7).amount, DailyReward::builtInPrizes()[6].amount);
    EXPECT_NE(t.logText().find("using the built-in prizes"), std::string::npos);
}

TEST(CalendarDateTest, DayNumbersCountCalendarDays) {
    // The inner parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ((CalendarDate{1970, 1, 1}.dayNumber()), 0);
    EXPECT_EQ((CalendarDate{2000, 3, 1}.dayNumber() - CalendarDate{2000, 2, 28}.dayNumber()),
              2);  // 2000 is a leap year
    EXPECT_EQ((CalendarDate{1900, 3, 1}.dayNumber() - CalendarDate{1900, 2, 28}.dayNumber()),
              1);  // 1900 is not
    EXPECT_EQ((CalendarDate{2025, 1, 1}.dayNumber() - CalendarDate{2024, 12, 31}.dayNumber()), 1);
    EXPECT_FALSE((CalendarDate{2025, 2, 29}.valid()));
    EXPECT_TRUE((CalendarDate{2024, 2, 29}.valid()));
}

}  // namespace
