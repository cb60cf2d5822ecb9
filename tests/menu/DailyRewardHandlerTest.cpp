// The daily bonus handler pays a claimed prize into "Coins" while it is
// enabled, and only then.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "menu/DailyRewardHandler.h"
#include "platform/core/GameObject.h"
#include "platform/packages/DailyReward.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"

namespace {

// The engine is declared last on purpose: its callback fills in reward and handler while the
// fixture is being constructed, and members declared after it would be reset by their own
// initialisers. The clock reads date through the fixture, so assigning a new date moves the bonus
// to another day.
struct Bonus {
    hv::DailyReward* reward = nullptr;
    DailyRewardHandler* handler = nullptr;
    hv::CalendarDate date{2025, 3, 10};
    hvtest::TestEngine t{[this](hv::Scene& s) {
        auto& panel = s.createObject("daily_bonus");
        reward = &panel.addComponent<hv::DailyReward>();
        reward->setClock([this] { return date; });
        std::vector<hv::DailyPrize> prizes;
        for (int d = 1; d <= 7; ++d) prizes.push_back({d, "Coins", d * 10});
        reward->setPrizes(prizes);
        handler = &panel.addComponent<DailyRewardHandler>(reward);
    }};
    int coins() const { return hv::Prefs::instance()->GetInt(keys::kCoins, 0); }
};

// The balance goes from 5 to 15 with day 1's 10 coins, then to 35 with day 2's 20.
TEST(DailyRewardHandler, PaysTheClaimedDaysAmountIntoCoinsAndLogsIt) {
    Bonus b;
    hv::Prefs::instance()->SetInt(keys::kCoins, 5);
    EXPECT_TRUE(b.handler->listening());
    ASSERT_TRUE(b.reward->claim());
    EXPECT_EQ(b.coins(), 15);
    EXPECT_NE(b.t.logText().find("Daily reward: Coins 10"), std::string::npos);
    // The next day pays day 2's prize.
    b.date = {2025, 3, 11};
    ASSERT_TRUE(b.reward->claim());
    EXPECT_EQ(b.coins(), 35);
    // A second claim on the same day pays nothing.
    EXPECT_FALSE(b.reward->claim());
    EXPECT_EQ(b.coins(), 35);
}

// The claim made while disabled succeeds without paying and still uses up day 1, so the next one
// pays 20. Day 3 then adds 30 for a total of 50; a handler listening twice would reach 80.
TEST(DailyRewardHandler, ListensOnlyWhileEnabled) {
    Bonus b;
    b.handler->setEnabled(false);
    EXPECT_FALSE(b.handler->listening());
    ASSERT_TRUE(b.reward->claim());
    EXPECT_EQ(b.coins(), 0);
    b.handler->setEnabled(true);
    b.date = {2025, 3, 11};
    ASSERT_TRUE(b.reward->claim());
    EXPECT_EQ(b.coins(), 20);
    // Enabling again does not listen twice.
    b.handler->setEnabled(false);
    b.handler->setEnabled(true);
    b.date = {2025, 3, 12};
    ASSERT_TRUE(b.reward->claim());
    EXPECT_EQ(b.coins(), 50);
}

// Adding 10 to 2147483640 would pass the largest 32-bit int by 3, so the balance must stop at
// 2147483647.
TEST(DailyRewardHandler, ABalanceAtTheTopOfTheRangeDoesNotWrap) {
    Bonus b;
    hv::Prefs::instance()->SetInt(keys::kCoins, 2147483640);
    ASSERT_TRUE(b.reward->claim());
    EXPECT_EQ(b.coins(), 2147483647);
}

}  // namespace
