// The menu controller in its real scene: the showroom's timed truck change,
// the per-frame scroll holds, the first frame's restored truck, and refused
// input that a button cannot send but a caller can.
#include <gtest/gtest.h>

#include "MenuSceneFixture.h"
#include "menu/RotateAroundCar.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/store/Prefs.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "play/PrefKeys.h"

namespace {

using menutest::MenuScene;

// The label's text comes back unaltered, so expected names need the space at each end, as in " UD
// TRUCK ".
std::string truckName(MenuScene& m) { return m.object("TruckNameText").getComponent<hv::Text>()->text(); }
// Reads whether the circling component on the camera's object is enabled, not whether the camera
// has moved.
bool circling(MenuScene& m) {
    return m.menu().camera->gameObject().getComponent<RotateAroundCar>()->enabled();
}

// The waits add up from the press and bracket both deadlines. At 0.15 s the old truck still shows,
// at 0.25 s the new one does, at 1.15 s the hold is still on and at 1.25 s it is gone. Changing
// one wait shifts every later check.
TEST(MenuManagerShowroom, ATruckChangeShowsTheNameAndModelAfterAFifthOfASecondAndHoldsForOnePointTwo) {
    MenuScene m;
    m.t.frames(1);
    m.menu().Play();
    m.menu().truckChangeNext();
    // At the press: the index, the selection step and the still camera.
    EXPECT_EQ(m.menu().i, 1);
    EXPECT_TRUE(m.menu().hold);
    EXPECT_FALSE(circling(m));
    // Short of the 0.2 s mark: the press has been taken, but name and model must still be the old
    // ones.
    m.t.seconds(0.15f);
    EXPECT_EQ(truckName(m), " UD TRUCK ");
    EXPECT_TRUE(m.shown("trucks[0]"));
    m.t.seconds(0.1f);
    EXPECT_EQ(truckName(m), " EURO TRUCK ");
    EXPECT_FALSE(m.shown("trucks[0]"));
    EXPECT_TRUE(m.shown("trucks[1]"));
    // Brings the total to 1.15 s, just inside the 1.2 s hold. The next 0.1 s steps over its end,
    // when circling must resume as well.
    m.t.seconds(0.9f);
    EXPECT_TRUE(m.menu().hold);
    m.t.seconds(0.1f);
    EXPECT_FALSE(m.menu().hold);
    EXPECT_TRUE(circling(m));
}

// With the time scale at 0, two seconds of frames must not advance the change at all: the hold
// stays on and the old name stays up.
TEST(MenuManagerShowroom, TheTruckChangeCountsGameTime) {
    MenuScene m;
    m.t.frames(1);
    m.menu().truckChangeNext();
    hv::Time::setTimeScale(0);
    m.t.seconds(2);
    EXPECT_TRUE(m.menu().hold);
    EXPECT_EQ(truckName(m), " UD TRUCK ");
    hv::Time::setTimeScale(1);
    // None of the wait was used up while time stood still, so the full 1.2 s is still due, and 1.3
    // s is enough to pass it.
    m.t.seconds(1.3f);
    EXPECT_FALSE(m.menu().hold);
}

// Stored truck numbers count from 1 and the truck objects from 0, so a stored 3 must show
// trucks[2] and hide the other three.
TEST(MenuManagerShowroom, TheStoredTruckIsShownWithItsNameOnTheFirstFrame) {
    // The fixture runs this before it loads the scene, so the number is already in the store when
    // the menu is created.
    MenuScene m([] { hv::Prefs::instance()->SetInt(keys::kTruckNo, 3); });
    m.t.frames(1);
    EXPECT_EQ(m.menu().i, 2);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(m.shown("trucks[" + std::to_string(k) + "]"), k == 2) << k;
    EXPECT_EQ(truckName(m), " UD TRAILER ");
}

// The read uses a default of 0, so getting 1 proves that the menu wrote truck one to the store
// instead of leaving the key absent.
TEST(MenuManagerShowroom, AnEmptyStoreKeepsTheScenesTrucksAndSelectsTruckOne) {
    MenuScene m;
    m.t.frames(1);
    EXPECT_EQ(m.menu().i, 0);
    EXPECT_EQ(hv::Prefs::instance()->GetInt(keys::kTruckNo, 0), 1);
    EXPECT_TRUE(m.shown("trucks[0]"));
    EXPECT_FALSE(m.shown("trucks[1]"));
}

// Steps are counted in frames, not seconds. Four held frames of 0.05 take the banner from 1 to
// 0.8, even though each frame here lasts 1/20 s.
TEST(MenuManagerScroll, HeldScrollButtonsStepTheListsByFivePercentPerFrameWhateverTheFrameTime) {
    MenuScene m;
    m.t.frames(1);
    auto* banner = m.menu().scrollRectBanner;
    auto* poetry = m.menu().scrollRectPoetry;
    ASSERT_TRUE(banner && poetry);
    m.t.engine().setFixedFrameTime(1.f / 20);
    m.menu().Scroll_Down_Banner();
    m.t.frames(4);
    EXPECT_NEAR(banner->verticalNormalizedPosition(), 0.8f, 1e-4f);
    m.menu().Scroll_Up_Banner();
    // Four more frames after the release must leave the position alone, which shows that the hold
    // has ended.
    m.t.frames(4);
    EXPECT_NEAR(banner->verticalNormalizedPosition(), 0.8f, 1e-4f);

    m.menu().Scroll_Down_Poetry_DownWard();
    m.t.frames(30);  // runs past the bottom: the list stops at 0
    EXPECT_FLOAT_EQ(poetry->verticalNormalizedPosition(), 0.f);
    // The downward hold is released before the upward one starts, so that one hold alone moves the
    // list: three frames up from 0 give 0.15.
    m.menu().Scroll_Up_Poetry_DownWard();
    m.menu().Scroll_Down_Poetry_UpWard();
    m.t.frames(3);
    EXPECT_NEAR(poetry->verticalNormalizedPosition(), 0.15f, 1e-4f);
    m.menu().Scroll_Up_Poetry_UpWard();
    EXPECT_FALSE(m.menu().mouseDownPoetryUpWard);
}

TEST(MenuManagerInput, ALevelWithoutAButtonIsStoredButAnimatesNothing) {
    MenuScene m;
    m.t.frames(1);
    // Marks the log's position before the call, so a warning logged while the scene was loading
    // cannot satisfy the check.
    std::uint64_t from = hv::Log::nextSeq();
    m.menu().PlayLevel(99);
    EXPECT_EQ(hv::Prefs::instance()->GetInt(keys::kStartTruckLevel, 0), 99);
    // No career level 99: neither the day/night panel nor a dialog opens.
    EXPECT_FALSE(m.shown("daynightmode"));
    EXPECT_FALSE(m.shown("truckfourpanel"));
    EXPECT_FALSE(m.shown("truckfourpanel2"));
    bool warned = false;
    for (auto& l : hv::Log::since(from)) warned |= l.text.find("PlayLevel(99)") != std::string::npos;
    EXPECT_TRUE(warned);
}

// Each purchase is made twice. The first must set the flag and take the price, and the second must
// leave the coins as they are: free mode goes from 5000 to 4500 and stays there.
TEST(MenuManagerInput, BuyingAnUnlockedModeOrAnOwnedTruckAgainTakesNoCoins) {
    struct Case {
        const char* why;
        // A pointer to the menu's member function, so one loop can drive all five purchases.
        void (MenuManager::*buy)();
        const char* flag;
        int price;
    };
    const Case cases[] = {
        {"free mode", &MenuManager::freemodebuy, keys::kFreeModeBuy, 500},
        {"time trial", &MenuManager::timemodebuy, keys::kTimeModeBuy, 1000},
        {"parking", &MenuManager::parkingmodebuy, keys::kParkingModeBuy, 2000},
        {"truck 2", &MenuManager::buytruck1, keys::kBuyTruck1, 1000},
        {"truck 3", &MenuManager::buytruck2, keys::kBuyTruck2, 2000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // 5000 coins would cover even the dearest price of 2000 twice. The second purchase
        // therefore cannot be refused for want of coins, and a repeated charge would show.
        MenuScene m([] { hv::Prefs::instance()->SetInt(keys::kCoins, 5000); });
        m.t.frames(1);
        (m.menu().*c.buy)();
        EXPECT_EQ(hv::Prefs::instance()->GetInt(c.flag, 0), 1);
        EXPECT_EQ(hv::Prefs::instance()->GetInt(keys::kCoins, 0), 5000 - c.price);
        (m.menu().*c.buy)();
        EXPECT_EQ(hv::Prefs::instance()->GetInt(keys::kCoins, 0), 5000 - c.price);
    }
}

}  // namespace
