// The fuel gauge as the tank: steady consumption in game time, the dry-tank
// offer with the truck frozen, paid refills, the declined offer failing the
// run exactly once through the fade overlay.
#include <gtest/gtest.h>

#include "FuelKit.h"

namespace {

using fuelkit::FuelScene;

// An idle tank loses 0.005 per second, so 0.5 is left at 100 s and 0.005 at 199 s. The last step
// goes to 200.1 s, just past empty, and the exact comparison with 0 shows that the fill stops
// there instead of going negative.
TEST(Fuel, AFullTankLastsTwoHundredSecondsStandingStill) {
    FuelScene f;
    f.t.seconds(100);
    EXPECT_NEAR(f.fill(), 0.5f, 2e-3f);
    f.t.seconds(99);
    EXPECT_GT(f.fill(), 0) << "not yet dry at 199 s";
    f.t.seconds(1.1f);
    EXPECT_EQ(f.fill(), 0);
    EXPECT_TRUE(f.offer->activeSelf());
}

TEST(Fuel, PauseStopsConsumptionAndRefilling) {
    FuelScene f(0.5f);
    f.t.frames(1);
    float before = f.fill();
    // With the time scale at 0 frames still run but no game time passes, so a gauge that counted
    // frames would move here and fail the test.
    hv::Time::setTimeScale(0);
    f.t.seconds(30);
    EXPECT_EQ(f.fill(), before);
    fuelkit::setCoins(100);
    f.fuel->FuelFill();
    f.t.seconds(30);
    EXPECT_EQ(f.fill(), before) << "the refill waits for game time too";
    hv::Time::setTimeScale(1);
    // A refill adds about 0.2 per second, so this one second lifts the gauge from roughly 0.5 to
    // 0.7. The payment made during the pause was kept.
    f.t.seconds(1);
    EXPECT_GT(f.fill(), before);
}

TEST(Fuel, ADryTankShowsTheOfferAndHoldsTheTruck) {
    FuelScene f(0.01f);
    f.runDry();
    EXPECT_TRUE(f.offer->activeSelf());
    EXPECT_TRUE(f.frozen());
    f.truck->getComponent<hv::Rigidbody>()->setKinematic(false);  // something lets it go...
    f.t.frames(1);
    EXPECT_TRUE(f.frozen()) << "...the offer freezes it again every frame";
    // The indicator belongs to a running refill, not to the offer, so it stays off until FuelFill
    // has been paid for.
    EXPECT_FALSE(f.indicator->enabled());
}

TEST(Fuel, ARefillCostsAHundredCoinsAndNinetyNineAreNotEnough) {
    struct Case {
        int coins;
        bool refills;
        int left;
    } cases[] = {{100, true, 0}, {99, false, 99}, {250, true, 150}, {0, false, 0}};
    // The price is inclusive: 100 coins pay and leave 0, while 99 leave everything untouched. The
    // wait of 6 s covers the 5 s refill plus about 1 s of consumption, which ends near 0.995 and
    // so still passes the 0.99 limit.
    for (const Case& c : cases) {
        FuelScene f(0.01f);
        f.runDry();
        fuelkit::setCoins(c.coins);
        f.fuel->FuelFill();
        EXPECT_EQ(f.fuel->refil, c.refills) << c.coins;
        EXPECT_EQ(fuelkit::coins(), c.left) << c.coins;
        f.t.seconds(6);
        EXPECT_EQ(f.fill() > 0.99f, c.refills) << c.coins;
        EXPECT_EQ(f.frozen(), !c.refills) << c.coins;
    }
}

TEST(Fuel, ARefillFromEmptyTakesFiveSecondsWithTheTruckFrozen) {
    FuelScene f(0.01f);
    f.runDry();
    fuelkit::setCoins(100);
    f.fuel->FuelFill();
    f.t.seconds(2.5f);
    EXPECT_NEAR(f.fill(), 0.5f, 0.01f);
    EXPECT_TRUE(f.frozen());
    EXPECT_TRUE(f.indicator->enabled());
    EXPECT_FLOAT_EQ(f.indicator->fillAmount(), f.fill());
    // This makes 5.1 s in total: the gauge reaches 1 at 5 s and the remaining 0.1 s uses about
    // 0.0005, hence a fill just below 1.
    f.t.seconds(2.6f);
    EXPECT_FALSE(f.fuel->refil);
    EXPECT_FALSE(f.frozen()) << "released when the gauge reached 1";
    EXPECT_FALSE(f.indicator->enabled());
    EXPECT_LT(f.fill(), 1) << "consumption has resumed";
    EXPECT_GT(f.fill(), 0.99f);
}

TEST(Fuel, FuelFillOnATankThatIsNotDryStillChargesAndRefills) {
    FuelScene f(0.7f);
    f.t.frames(1);
    fuelkit::setCoins(300);
    f.fuel->FuelFill();
    f.t.frames(1);
    EXPECT_EQ(fuelkit::coins(), 200);
    EXPECT_TRUE(f.frozen()) << "frozen for the refill";
    // The missing 0.3 takes about 1.5 s at 0.2 per second, so 2 s are enough to finish and release
    // the truck.
    f.t.seconds(2);
    EXPECT_FALSE(f.frozen());
    EXPECT_GT(f.fill(), 0.99f);
}

TEST(Fuel, AfterAPaidRefillTheNextDryTankIsOfferedAgain) {
    FuelScene f(0.01f);
    f.fuel->speed = 0.5f;  // dry again within seconds
    f.runDry();
    fuelkit::setCoins(100);
    f.fuel->FuelFill();
    f.offer->setActive(false);  // the panel's button hides it with the payment
    // The refill takes 5 s whatever the consumption speed is. The sixth second then burns about
    // half of the tank at 0.5 per second, and runDry uses up the rest.
    f.t.seconds(6);
    f.runDry();
    EXPECT_TRUE(f.offer->activeSelf());
    EXPECT_TRUE(f.frozen());
}

TEST(Fuel, DecliningMakesTheNextDryTankFailTheRunOnce) {
    FuelScene f(0.01f);
    f.runDry();
    ASSERT_TRUE(f.offer->activeSelf());
    f.fuel->no();
    f.t.frames(1);
    EXPECT_FALSE(f.offer->activeSelf());
    EXPECT_FALSE(f.controls->activeSelf());
    EXPECT_TRUE(f.fuel->once) << "the overlay starts at 0.6: reported at once";
    EXPECT_TRUE(f.gameOver->activeSelf());
    EXPECT_EQ(f.gm->runEnd, RunEnd::OutOfFuel);
    EXPECT_EQ(hv::Time::timeScale(), 0);

    // However long the dry tank stays, the failure is not reported again.
    f.gameOver->setActive(false);
    // The failure stopped game time, so it has to run again or the ten seconds would prove
    // nothing. The game-over panel was hidden first so that a second report would show it again.
    hv::Time::setTimeScale(1);
    f.t.seconds(10);
    EXPECT_FALSE(f.gameOver->activeSelf());
}

TEST(Fuel, TheFailureWaitsForTheOverlayToReachPointSix) {
    // The second argument is the overlay's starting alpha, here fully clear.
    FuelScene f(0.01f, 0.f);
    f.runDry();
    f.fuel->no();
    f.t.seconds(60);
    // From a clear overlay the fade never passes 0.5: the run waits (the
    // scene starts its overlay at 0.6 for this reason).
    EXPECT_FALSE(f.fuel->once);
    EXPECT_LT(f.fade->alpha(), 0.5f);
    EXPECT_GT(f.fade->alpha(), 0.f) << "the flag is inverted every frame: it darkens on every other one";
}

TEST(Fuel, TheRewardedVideoOperationsOnlyLogAndHideThePanel) {
    FuelScene f(0.01f);
    f.runDry();
    // Remembering the log position keeps lines from the scene's setup out of the search below.
    auto from = hv::Log::nextSeq();
    f.fuel->show_Rewarded_Video_AD(3);
    f.fuel->onRewardedVideoCompletedNew();
    std::string lines;
    for (auto& l : hv::Log::since(from)) lines += l.text + "\n";
    EXPECT_NE(lines.find("Rewarded Video Ad Function"), std::string::npos);
    EXPECT_NE(lines.find("Rewarded Video Ad Call Back Event"), std::string::npos);
    EXPECT_FALSE(f.offer->activeSelf());
    EXPECT_EQ(f.fill(), 0) << "no refill";
    f.t.frames(1);
    EXPECT_TRUE(f.offer->activeSelf()) << "still dry: offered again";
}

}  // namespace
