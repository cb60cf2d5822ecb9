// Stored numbers at the ends of int's range: payments and steps stop at the
// end instead of wrapping round (signed overflow, which the sanitizer build
// stops on), and numbers that index the scene are named as they are.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "RunFixture.h"
#include "platform/core/Log.h"
#include "play/GameManager.h"

namespace {

struct Step {
    const char* why;
    RunFixture::Prefs prefs;
    std::function<void(GameManager&)> act;
    const char* key;
    int expected;
};

TEST(StoredLimits, PaymentsAndStepsStopAtTheEndsOfTheRange) {
    const Step cases[] = {
        {"a completed level pays into a full balance",
         {{"mode", 3}, {"StartTruckLevel", 2}, {"Coins", INT_MAX}},
         [](GameManager& gm) { gm.LevelComplete(); },
         "Coins",
         INT_MAX},
        {"a completed level pays past the top",
         {{"mode", 1}, {"Coins", INT_MAX - 100}},
         [](GameManager& gm) { gm.LevelComplete(); },
         "Coins",
         INT_MAX},
        {"the doubling video pays past the top",
         {{"mode", 3}, {"StartTruckLevel", 2}, {"Coins", INT_MAX - 1}},
         [](GameManager& gm) { gm.Got_Double_Coins(); },
         "Coins",
         INT_MAX},
        {"moving on from the highest level number",
         {{"mode", 3}, {"StartTruckLevel", INT_MAX}},
         [](GameManager& gm) { gm.NextLevel(); },
         "StartTruckLevel",
         INT_MAX},
        {"a night video with the counter at the bottom",
         {{"mode", 3}, {"StartTruckLevel", 2}, {"RewardedNightMode", INT_MIN}},
         [](GameManager& gm) { gm.Got_Reward_NightMode(); },
         "RewardedNightMode",
         INT_MIN},
    };
    for (const Step& c : cases) {
        RunFixture f(c.prefs);
        f.t->frames(1);
        c.act(*f.gm);
        EXPECT_EQ(f.pref(c.key), c.expected) << c.why;
    }
}

// Each number is read at set-up and used to pick the scene's entry for it;
// the log line names the entry that would have been read.
TEST(StoredLimits, NumbersAtTheBottomAreNamedAsTheyAre) {
    const struct {
        const char* why;
        RunFixture::Prefs prefs;
        const char* line;
    } cases[] = {
        {"the truck number", {{"mode", 3}, {"StartTruckLevel", 2}, {"TruckNo", INT_MIN}}, "uicamera[-2147483649]"},
        {"the parking level", {{"mode", 4}, {"parking", INT_MIN}}, "parking_levels[-2147483649]"},
        {"the career level", {{"mode", 3}, {"StartTruckLevel", INT_MIN}}, "greenmark[-2147483649]"},
    };
    for (const auto& c : cases) {
        const auto from = hv::Log::nextSeq();
        RunFixture f(c.prefs);
        f.t->frames(2);
        bool named = false;
        for (const auto& l : hv::Log::since(from)) named = named || l.text.find(c.line) != std::string::npos;
        EXPECT_TRUE(named) << c.why << ": no line names " << c.line;
    }
}

}  // namespace
