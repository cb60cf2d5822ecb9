// Drop points: every entry of the player's truck refills the tank (frozen
// meanwhile), hides the refuel hint and opens the level's goal.
#include <gtest/gtest.h>

#include "FuelKit.h"
#include "world/DropBox.h"

namespace {

using fuelkit::FuelScene;
// Moves a body onto a drop zone in the fuel scene, runs a frame, and reads the refill flag, the
// truck's frozen state, the goal and the hint. DropBox reaches the gauge through the object
// assigned to fuel, and Fuel then carries the refill on over later frames. The starting fill
// decides whether that refill is still running after the entry frame.
const hv::Vec3 kDrop{0, 0, 0};

// f comes last because its constructor runs the builder, which fills the pointers above it.
struct DropScene {
    DropBox* drop = nullptr;
    hv::GameObject *goal = nullptr, *hint = nullptr, *car = nullptr;
    FuelScene f;
    explicit DropScene(float fill)
        : f(fill, 0.6f, [this](FuelScene& fs, hv::Scene& s) {
              goal = &s.createObject("levelCompleteBox");
              goal->setActive(false);
              hint = &s.createObject("refuelTxt");
              drop = &zonekit::zone(s, "dropPoint", kDrop).addComponent<DropBox>();
              drop->levelCompleteBox = goal;
              drop->refuelTxt = hint;
              drop->fuel = &fs.gauge->gameObject();
              car = &zonekit::body(s, "car", "Traffic Car");
          }) {}
    void enter(hv::GameObject& who) {
        zonekit::place(who, kDrop);
        f.t.frames(1);
    }
};

TEST(DropBox, WithAFullTankTheRefillEndsInTheSameFrameAndTheGoalOpens) {
    DropScene d(1);
    // Keeps the tank from draining in the frames before the entry, so it is still full.
    d.f.fuel->speed = 0;
    d.f.t.frames(1);
    ASSERT_EQ(d.drop->_fuel, d.f.fuel);
    d.enter(*d.f.truck);
    EXPECT_FALSE(d.f.fuel->refil) << "completed in the frame of the entry";
    EXPECT_FALSE(d.f.frozen());
    EXPECT_TRUE(d.goal->activeSelf());
    EXPECT_FALSE(d.hint->activeSelf());
}

TEST(DropBox, ALowTankRefillsToFullWithTheTruckFrozen) {
    DropScene d(0.2f);
    d.enter(*d.f.truck);
    EXPECT_TRUE(d.f.fuel->refil);
    EXPECT_TRUE(d.f.frozen());
    // From 0.2 the tank needs 0.8 more, so the refill must add about 0.2 a second to finish in
    // time.
    d.f.t.seconds(4.1f);
    EXPECT_FALSE(d.f.fuel->refil);
    EXPECT_FALSE(d.f.frozen());
    EXPECT_GT(d.f.fill(), 0.99f);
}

TEST(DropBox, OnlyThePlayerOpensIt) {
    DropScene d(0.5f);
    d.enter(*d.car);
    EXPECT_FALSE(d.f.fuel->refil);
    EXPECT_FALSE(d.goal->activeSelf());
    EXPECT_TRUE(d.hint->activeSelf());
}

TEST(DropBox, EveryEntryRefillsAndOpensAgain) {
    DropScene d(0.9f);
    d.enter(*d.f.truck);
    d.f.t.seconds(1);
    // The truck has to leave, with frames run outside, before placing it back counts as a new
    // entry.
    zonekit::place(*d.f.truck, zonekit::kFar);
    d.f.t.frames(2);
    d.goal->setActive(false);
    // Half empty, so the second refill is still running when refil is read; a full tank would
    // finish within the entry frame.
    d.f.gauge->setFillAmount(0.5f);
    d.enter(*d.f.truck);
    EXPECT_TRUE(d.f.fuel->refil);
    EXPECT_TRUE(d.goal->activeSelf());
}

}  // namespace
