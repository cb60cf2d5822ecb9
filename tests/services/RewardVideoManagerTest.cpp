// The menu's rewarded offers: counters created once, the labels, and each
// receiver's count-down, unlock key, message and dialog.
#include <gtest/gtest.h>

#include <string>

#include "TestEngine.h"
#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "play/PrefKeys.h"
#include "play/Progression.h"
#include "services/RewardVideoManager.h"

namespace {

// Calls the reward receivers directly, as if a video had just been watched, and checks the stored
// prefs, the labels, the message panel and the menu's dialogs. Each receiver lowers its own
// counter in the prefs, and the unlock key is written when the counter arrives at 0. The Offers
// fixture builds the menu and the reward manager on one object, with the labels and dialogs they
// use. Prefs hold the state between calls, so tests that need a special count write it after the
// fixture is built and before the receiver runs.
hv::Prefs& prefs() { return *hv::Prefs::instance(); }

struct Offers {
    MenuManager* menu = nullptr;
    RewardVideoManager* rv = nullptr;
    hv::GameObject* panel = nullptr;
    // Declared after the pointers on purpose: members are initialised in order, so an engine
    // placed first would have its builder's results overwritten by the nullptr initialisers.
    hvtest::TestEngine t{[this](hv::Scene& s) {
        auto& controller = s.createObject("MainMenu");
        menu = &controller.addComponent<MenuManager>();
        rv = &controller.addComponent<RewardVideoManager>();
        auto label = [&](const char* name) { return &s.createObject(name).addComponent<hv::Text>(); };
        rv->rewardedTruck1 = label("rewardedTruck1");
        rv->rewardedTruck2 = label("rewardedTruck2");
        rv->rewardParking = label("rewardParking");
        rv->rewardTimeTrial = label("rewardTimeTrial");
        rv->rewardFreeMode = label("rewardFreeMode");
        panel = &s.createObject("achieveRewardedPanel");
        // Starts hidden, so an active panel later proves that a receiver opened it.
        panel->setActive(false);
        rv->achieveRewardedPanel = panel;
        rv->achievedRewardText = label("achievedRewardText");
        // The dialogs stay active, as if the player had each warning open, so that closing one can
        // be observed.
        for (hv::GameObject** dlg : {&menu->ParkingModeWarningDlg, &menu->TimeTrailModeWarningDlg,
                                     &menu->FreeModeWarningDlg, &menu->NightModeWarningDlg})
            *dlg = &s.createObject("dialog");
    }};
    std::string message() const { return rv->achievedRewardText->text(); }
};

TEST(RewardVideoManager, AFreshInstallCreatesTheCountersAndFillsTheLabels) {
    Offers o;
    // The fixture never assigns menuManager; the manager has to find the menu itself.
    EXPECT_EQ(o.rv->menuManager, o.menu);
    // The counters start at the videos each unlock takes.
    const Progression::Videos& v = Progression::shipped().videosToUnlock;
    // The counter keys run one behind the trucks: kRewardedTruck1 holds the videos for truck2,
    // kRewardedTruck2 those for truck3.
    const std::pair<const char*, int> counters[] = {{keys::kRewardedTruck1, v.truck2},
                                                    {keys::kRewardedTruck2, v.truck3},
                                                    {keys::kRewardedParking, v.parking},
                                                    {keys::kRewardedTimeTrial, v.timeTrial},
                                                    {keys::kRewardedFreeMode, v.freeMode},
                                                    {keys::kRewardedNightMode, v.night}};
    // The default of -99 tells a counter that was never created from one that holds a real value.
    for (auto [key, start] : counters) EXPECT_EQ(prefs().GetInt(key, -99), start) << key;
    EXPECT_EQ(o.rv->rewardedTruck1->text(), "Watch " + std::to_string(v.truck2));
    EXPECT_EQ(o.rv->rewardedTruck2->text(), "Watch " + std::to_string(v.truck3));
    EXPECT_EQ(o.rv->rewardParking->text(), "WATCH " + std::to_string(v.parking));
    EXPECT_EQ(o.rv->rewardTimeTrial->text(), "WATCH " + std::to_string(v.timeTrial));
    EXPECT_EQ(o.rv->rewardFreeMode->text(), "WATCH " + std::to_string(v.freeMode));
}

TEST(RewardVideoManager, ExistingCountersAreKept) {
    Offers o;
    prefs().SetInt(keys::kRewardedTruck2, 1);
    // 0 is a finished counter, not a missing one: creating it again would ask for the videos a
    // second time.
    prefs().SetInt(keys::kRewardedNightMode, 0);
    // Loading the scene again makes the manager start over the prefs changed above; the load is
    // only pending until the next call applies it.
    o.t.engine().scenes().load(0);
    o.t.engine().scenes().applyPendingLoad();
    EXPECT_EQ(prefs().GetInt(keys::kRewardedTruck2, -99), 1);
    EXPECT_EQ(prefs().GetInt(keys::kRewardedNightMode, -99), 0);
    EXPECT_EQ(o.rv->rewardedTruck2->text(), "Watch 1");
}

TEST(RewardVideoManager, TruckVideosCountDownToTheUnlock) {
    struct Case {
        const char* why;
        void (RewardVideoManager::*receiver)();
        const char* counter;
        const char* unlockKey;
        hv::Text* RewardVideoManager::*label;
        // Written out rather than read from Progression, so a change to the shipped counts shows
        // up here.
        int videos;
        const char* unlockMessage;
    };
    const Case cases[] = {
        {"truck 2: three videos", &RewardVideoManager::Got_Reward_Truck1, keys::kRewardedTruck1,
         keys::kBuyTruck1, &RewardVideoManager::rewardedTruck1, 3, "YOU HAVE UNLOCKED EURO TRUCK"},
        {"truck 3: four videos, named as the showroom names it", &RewardVideoManager::Got_Reward_Truck2,
         keys::kRewardedTruck2, keys::kBuyTruck2, &RewardVideoManager::rewardedTruck2, 4,
         "YOU HAVE UNLOCKED UD TRAILER"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Offers o;
        // Stops one video short of the unlock: with 3 videos, v = 1 leaves 2 and v = 2 leaves 1.
        // The call after the loop takes the counter to 0.
        for (int v = 1; v < c.videos; ++v) {
            (o.rv->*c.receiver)();
            int left = c.videos - v;
            EXPECT_EQ(prefs().GetInt(c.counter, -99), left);
            EXPECT_EQ((o.rv->*c.label)->text(), "Watch " + std::to_string(left));
            EXPECT_EQ(o.message(), "Watch " + std::to_string(left) + " More Videos To Unlock This Truck");
            EXPECT_EQ(prefs().GetInt(c.unlockKey, 0), 0);
        }
        // Checked before the last video, so the panel must open for the count-down messages too,
        // not just for the unlock.
        EXPECT_TRUE(o.panel->activeSelf());
        (o.rv->*c.receiver)();
        EXPECT_EQ(prefs().GetInt(c.unlockKey, 0), 1);
        EXPECT_EQ(o.message(), c.unlockMessage);
        EXPECT_EQ((o.rv->*c.label)->text(), "Watch 0");
    }
}

TEST(RewardVideoManager, ModeVideosCloseTheWarningDialogWhenTheLastOneUnlocks) {
    struct Case {
        const char* why;
        void (RewardVideoManager::*receiver)();
        const char* counter;
        const char* unlockKey;
        // A pointer to member lets one loop check that each receiver closes its own dialog.
        hv::GameObject* MenuManager::*dialog;
        hv::Text* RewardVideoManager::*label;
        const char* unlockMessage;
    };
    const Case cases[] = {
        {"parking", &RewardVideoManager::Got_Reward_Parking, keys::kRewardedParking, keys::kParkingModeBuy,
         &MenuManager::ParkingModeWarningDlg, &RewardVideoManager::rewardParking,
         "YOU HAVE UNLOCKED PARKING MODE"},
        {"time trial", &RewardVideoManager::Got_Reward_Time_Trial, keys::kRewardedTimeTrial,
         keys::kTimeModeBuy, &MenuManager::TimeTrailModeWarningDlg, &RewardVideoManager::rewardTimeTrial,
         "YOU HAVE UNLOCKED TIME TRIAL MODE"},
        {"free mode", &RewardVideoManager::Got_Reward_Free_Mode, keys::kRewardedFreeMode, keys::kFreeModeBuy,
         &MenuManager::FreeModeWarningDlg, &RewardVideoManager::rewardFreeMode,
         "YOU HAVE UNLOCKED FREE MODE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Offers o;
        (o.rv->*c.receiver)();
        (o.rv->*c.receiver)();
        // Two calls leave 1, so each mode must start at 3; the third call below unlocks it.
        EXPECT_EQ((o.rv->*c.label)->text(), "WATCH 1");
        EXPECT_EQ(o.message(), "Watch 1 More Videos To Unlock This Mode");
        EXPECT_TRUE((o.menu->*c.dialog)->activeSelf());
        (o.rv->*c.receiver)();
        EXPECT_FALSE((o.menu->*c.dialog)->activeSelf());
        EXPECT_EQ(o.message(), c.unlockMessage);
        EXPECT_EQ(prefs().GetInt(c.unlockKey, 0), 1);
        EXPECT_TRUE(o.panel->activeSelf());
    }
}

TEST(RewardVideoManager, AVideoForAnUnlockedItemCountsOnButChangesNoUnlockKey) {
    Offers o;
    // The unlock belongs to the step from 1 to 0. Starting at 0, the video takes the counter to
    // -1, past that step, so the key is not written.
    prefs().SetInt(keys::kRewardedParking, 0);
    prefs().SetInt(keys::kParkingModeBuy, 0);  // bought nothing: the key stays as it is
    o.rv->Got_Reward_Parking();
    EXPECT_EQ(prefs().GetInt(keys::kRewardedParking, 0), -1);
    EXPECT_EQ(o.message(), "Watch -1 More Videos To Unlock This Mode");
    // The default of -9 differs from the stored 0, so a removed key would fail as well as a
    // changed one.
    EXPECT_EQ(prefs().GetInt(keys::kParkingModeBuy, -9), 0);
}

TEST(RewardVideoManager, TheNightVideoGrantsTheNightAndShowsNothingOtherwise) {
    Offers o;
    // One call is enough on a fresh install, so the night counter must start at 1.
    o.rv->Got_Reward_Night_Mode();
    EXPECT_EQ(prefs().GetInt(keys::kOpenNightMode, 0), 1);
    EXPECT_EQ(o.message(), "YOU HAVE UNLOCKED NIGHT MODE");
    EXPECT_FALSE(o.menu->NightModeWarningDlg->activeSelf());
    EXPECT_TRUE(o.panel->activeSelf());

    // Clears what the first video showed, so that the second one's silence can be seen. The
    // parking receiver, by contrast, still shows "Watch -1".
    o.panel->setActive(false);
    o.rv->achievedRewardText->setText("");
    o.rv->Got_Reward_Night_Mode();  // counter now -1: nothing shown
    EXPECT_EQ(prefs().GetInt(keys::kRewardedNightMode, 0), -1);
    EXPECT_FALSE(o.panel->activeSelf());
    EXPECT_EQ(o.message(), "");
}

TEST(RewardVideoManager, EveryCoinVideoPaysFifty) {
    Offers o;
    // Starting from 20 shows that the coins are added to the balance: 20 + 3 * 50 = 170.
    prefs().SetInt(keys::kCoins, 20);
    for (int k = 0; k < 3; ++k) o.rv->Got_Reward_50Coins();
    EXPECT_EQ(prefs().GetInt(keys::kCoins, 0), 170);
    EXPECT_EQ(o.message(), "YOU HAVE EARNED 50 COINS!");
    EXPECT_TRUE(o.panel->activeSelf());
}

TEST(RewardVideoManager, StoredValuesAtTheEndsOfTheRangeDoNotWrap) {
    Offers o;
    // Adding 50 would give 2147483670, which is 23 above the largest int, so the balance must stop
    // at 2147483647.
    prefs().SetInt(keys::kCoins, 2147483620);
    o.rv->Got_Reward_50Coins();
    EXPECT_EQ(prefs().GetInt(keys::kCoins, 0), 2147483647) << "the balance would turn negative";

    // The smallest int, written as a subtraction because 2147483648 does not fit an int literal.
    // One step down would overflow, so the counter must stay put.
    prefs().SetInt(keys::kRewardedTruck1, -2147483647 - 1);
    prefs().SetInt(keys::kBuyTruck1, 0);
    o.rv->Got_Reward_Truck1();
    EXPECT_EQ(prefs().GetInt(keys::kRewardedTruck1, 0), -2147483647 - 1) << "the counter would turn huge";
    EXPECT_EQ(prefs().GetInt(keys::kBuyTruck1, -9), 0);
}

TEST(RewardVideoManager, WithoutAMenuControllerAnUnlockStillCounts) {
    RewardVideoManager* rv = nullptr;
    // Neither a menu nor any label or panel is assigned here, so the receiver has to store the
    // unlock without them.
    hvtest::TestEngine t(
        [&](hv::Scene& s) { rv = &s.createObject("alone").addComponent<RewardVideoManager>(); });
    // With one video left, a single call reaches the unlock, the step that would close the menu's
    // dialog.
    prefs().SetInt(keys::kRewardedFreeMode, 1);
    rv->Got_Reward_Free_Mode();
    EXPECT_EQ(prefs().GetInt(keys::kFreeModeBuy, 0), 1);
    EXPECT_NE(t.logText().find("no MenuManager"), std::string::npos);
}

}  // namespace
