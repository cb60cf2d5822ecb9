// Fuel pumps: the balance is tested on entry and again when the bar
// completes; the bar steps per frame (also while paused); any body leaving
// starts the drain; a completion during the dry-tank offer ends the offer.
#include <gtest/gtest.h>

#include "FuelKit.h"
#include "world/pumpscript.h"

namespace {

using fuelkit::FuelScene;
const hv::Vec3 kPump{0, 0, 0};

struct PumpScene {
    pumpscript* pump = nullptr;
    hv::Image* bar = nullptr;
    hv::GameObject *barBox = nullptr, *car = nullptr;
    FuelScene f;

    explicit PumpScene(float fill = 1, float speed = 0)
        : f(fill, 0.6f, [this](FuelScene&, hv::Scene& s) {
              barBox = &s.createObject("imgparent");
              barBox->setActive(false);
              bar = &s.createObject("img", barBox).addComponent<hv::Image>();
              bar->setFillAmount(0);
              bar->setEnabled(false);
              pump = &zonekit::zone(s, "pump", kPump, {6, 4, 9}).addComponent<pumpscript>();
              pump->img = bar;
              pump->imgparent = barBox;
              car = &zonekit::body(s, "car", "Traffic Car");
          }) {
        f.fuel->speed = speed;  // a full tank stays full unless a test wants otherwise
    }
    void enter(hv::GameObject& who) {
        zonekit::place(who, kPump);
        f.t.frames(1);
    }
    void leave(hv::GameObject& who) {
        zonekit::place(who, zonekit::kFar);
        f.t.frames(1);
    }
};

TEST(pumpscript, TheTruckNeedsAHundredCoinsToStartIt) {
    struct Case {
        int coins;
        bool starts;
    } cases[] = {{100, true}, {99, false}, {0, false}, {1000, true}};
    for (const Case& c : cases) {
        PumpScene p;
        fuelkit::setCoins(c.coins);
        p.enter(*p.f.truck);
        EXPECT_EQ(p.pump->i, c.starts ? 1 : 0) << c.coins;
        EXPECT_EQ(p.barBox->activeSelf(), c.starts) << c.coins;
        EXPECT_EQ(p.bar->enabled(), c.starts) << c.coins;
    }
}

TEST(pumpscript, OtherBodiesDoNotStartIt) {
    PumpScene p;
    fuelkit::setCoins(500);
    p.enter(*p.car);
    EXPECT_EQ(p.pump->i, 0);
    EXPECT_FALSE(p.barBox->activeSelf());
}

TEST(pumpscript, TheBarCompletesInAHundredAndTwentyFiveFramesAndChargesEvenForAFullTank) {
    PumpScene p;
    fuelkit::setCoins(150);
    p.enter(*p.f.truck);
    p.f.t.frames(123);  // 124 frames of filling
    EXPECT_EQ(p.pump->i, 1);
    EXPECT_EQ(fuelkit::coins(), 150);
    p.f.t.frames(2);
    EXPECT_EQ(p.pump->i, 0);
    EXPECT_EQ(fuelkit::coins(), 50) << "charged although the tank was full";
    EXPECT_EQ(p.f.fill(), 1);
    EXPECT_EQ(p.bar->fillAmount(), 0);
    EXPECT_FALSE(p.barBox->activeSelf());
    EXPECT_FALSE(p.bar->enabled());
}

TEST(pumpscript, ItFillsTheTankAndKeepsGoingWhilePaused) {
    PumpScene p(0.3f);
    fuelkit::setCoins(100);
    p.enter(*p.f.truck);
    hv::Time::setTimeScale(0);
    p.f.t.frames(126);
    EXPECT_EQ(p.f.fill(), 1);
    EXPECT_EQ(fuelkit::coins(), 0);
    hv::Time::setTimeScale(1);
}

TEST(pumpscript, LeavingEarlyDrainsTheBarAndChargesNothing) {
    PumpScene p;
    fuelkit::setCoins(100);
    p.enter(*p.f.truck);
    p.f.t.frames(60);
    p.leave(*p.f.truck);
    EXPECT_EQ(p.pump->i, 2);
    p.f.t.frames(30);  // 0.49 of a bar drains in 25 frames
    EXPECT_EQ(p.pump->i, 0);
    EXPECT_EQ(p.bar->fillAmount(), 0);
    EXPECT_FALSE(p.barBox->activeSelf());
    p.f.t.frames(200);
    EXPECT_EQ(fuelkit::coins(), 100);
}

TEST(pumpscript, AnyBodyLeavingTheZoneStartsTheDrain) {
    PumpScene p;
    fuelkit::setCoins(100);
    p.enter(*p.f.truck);
    zonekit::place(*p.car, kPump + hv::Vec3{2, 0, 3});
    p.f.t.frames(5);
    ASSERT_EQ(p.pump->i, 1);
    p.leave(*p.car);
    EXPECT_EQ(p.pump->i, 2) << "a traffic car leaving drains the pump with the truck still in it";
    float was = p.bar->fillAmount();
    p.f.t.frames(1);
    EXPECT_LT(p.bar->fillAmount(), was);
}

// The mend: the balance can drop below the price while the bar fills (the
// dry-tank offer takes coins too). Charging regardless would take it below 0.
TEST(pumpscript, TooFewCoinsWhenTheBarCompletesFillsAndChargesNothing) {
    PumpScene p(0.4f);
    fuelkit::setCoins(100);
    p.enter(*p.f.truck);
    p.f.t.frames(50);
    fuelkit::setCoins(60);
    p.f.t.frames(80);
    EXPECT_EQ(fuelkit::coins(), 60);
    EXPECT_FLOAT_EQ(p.f.fill(), 0.4f);
    EXPECT_EQ(p.pump->i, 0);
    EXPECT_FALSE(p.barBox->activeSelf());
    EXPECT_EQ(p.bar->fillAmount(), 0);
    p.f.t.frames(200);
    EXPECT_EQ(fuelkit::coins(), 60) << "nothing is charged later either";
}

// The mend: a bar completing while the dry-tank offer is up ends the offer
// and releases the truck, as a paid refill would.
TEST(pumpscript, CompletingDuringTheDryTankOfferEndsTheOffer) {
    PumpScene p(0.001f, 0.005f);
    fuelkit::setCoins(200);
    p.enter(*p.f.truck);
    p.f.t.frames(20);
    ASSERT_TRUE(p.f.offer->activeSelf()) << "ran dry inside the pump";
    ASSERT_TRUE(p.f.frozen());
    p.f.t.frames(110);
    EXPECT_EQ(fuelkit::coins(), 100);
    EXPECT_FALSE(p.f.offer->activeSelf());
    EXPECT_FALSE(p.f.frozen());
    EXPECT_GT(p.f.fill(), 0.99f);
    p.f.t.frames(5);
    EXPECT_FALSE(p.f.offer->activeSelf()) << "not dry any more: no offer";
    EXPECT_FALSE(p.f.frozen());
}

// Without a gauge in the scene the bar cannot fill anything, so it must not
// take the coins either.
TEST(pumpscript, WithoutAFuelGaugeTheBarChargesNothing) {
    pumpscript* pump = nullptr;
    hv::GameObject* truck = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto& box = s.createObject("imgparent");
        auto& bar = s.createObject("img", &box).addComponent<hv::Image>();
        bar.setFillAmount(0);
        pump = &zonekit::zone(s, "pump", kPump, {6, 4, 9}).addComponent<pumpscript>();
        pump->img = &bar;
        pump->imgparent = &box;
        truck = &zonekit::body(s, "truck", "Player");
    });
    ASSERT_EQ(Fuel::fl, nullptr);
    fuelkit::setCoins(100);
    zonekit::place(*truck, kPump);
    t.frames(130);
    EXPECT_EQ(fuelkit::coins(), 100);
    EXPECT_EQ(pump->i, 0);
    EXPECT_NE(t.logText().find("no fuel gauge"), std::string::npos);
}

}  // namespace
