// The instruction zone: the player's truck is stopped dead and the level's
// panel shown; the controller's instructionfalse switches the zone off
// through `initials` and releases the truck.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "ZoneKit.h"
#include "platform/store/Prefs.h"
#include "play/GameManager.h"
#include "play/PrefKeys.h"
#include "world/initialscript.h"

namespace {

struct Start {
    int level;
    GameManager* gm = nullptr;
    initialscript* zone = nullptr;
    hv::GameObject *truck = nullptr, *car = nullptr;
    std::vector<hv::GameObject*> panels;
    // Last again, as its constructor fills the members above.
    hvtest::TestEngine t;

    explicit Start(int n, bool truckInside = false)
        : level(n), t([this, truckInside](hv::Scene& s) {
              // Written before the controller and the zone are created, so neither can read an
              // older level.
              hv::Prefs::instance()->SetInt(keys::kStartTruckLevel, level);
              gm = &s.createObject("GameManager").addComponent<GameManager>();
              // Panels are counted from 0 and levels from 1: level 2 shows panels[1], and levels 1
              // to 3 have a panel.
              for (int i = 0; i < 3; ++i) {
                  panels.push_back(&s.createObject("instruction[" + std::to_string(i) + "]"));
                  panels.back()->setActive(false);
              }
              gm->instruction = panels;
              zone = &zonekit::zone(s, "initialscript", {0, 0, 0}).addComponent<initialscript>();
              zone->instruction = panels;
              truck = &zonekit::body(s, "truck", "Player", truckInside ? hv::Vec3{} : zonekit::kFar);
              // body() makes a kinematic body, but being kinematic is how stopped() tells a frozen
              // truck, so this one must start out dynamic; without gravity it then stays where it
              // is placed.
              truck->getComponent<hv::Rigidbody>()->setKinematic(false);
              truck->getComponent<hv::Rigidbody>()->setUseGravity(false);
              car = &zonekit::body(s, "car", "Traffic Car");
          }) {}
    bool stopped() { return truck->getComponent<hv::Rigidbody>()->isKinematic(); }
};

TEST(initialscript, StopsTheTruckAndShowsTheLevelsPanel) {
    Start s(2);
    // Lets the zone run its first frame before the truck arrives; the two checks below read what
    // it has set by then.
    s.t.frames(1);
    EXPECT_EQ(initialscript::initials, s.zone);
    EXPECT_EQ(s.zone->n, 2);
    zonekit::place(*s.truck, {0, 0, 0});
    s.t.frames(1);
    EXPECT_TRUE(s.stopped());
    EXPECT_TRUE(s.panels[1]->activeSelf());
    EXPECT_FALSE(s.panels[0]->activeSelf());
    EXPECT_NE(s.t.logText().find("Player is triggered"), std::string::npos);
}

TEST(initialscript, OtherBodiesPassThrough) {
    Start s(1);
    s.t.frames(1);
    zonekit::place(*s.car, {0, 0, 0});
    s.t.frames(2);
    EXPECT_FALSE(s.panels[0]->activeSelf());
    EXPECT_EQ(s.t.logText().find("Player is triggered"), std::string::npos);
}

TEST(initialscript, InstructionfalseSwitchesTheZoneOffAndReleasesTheTruck) {
    Start s(1);
    s.t.frames(1);
    zonekit::place(*s.truck, {0, 0, 0});
    s.t.frames(1);
    // Ends the test here if the truck never stopped, as its release would then prove nothing.
    ASSERT_TRUE(s.stopped());
    s.gm->instructionfalse();
    EXPECT_FALSE(s.zone->gameObject().activeSelf());
    EXPECT_FALSE(s.panels[0]->activeSelf());
    EXPECT_FALSE(s.stopped());
}

TEST(initialscript, ATruckInsideFromTheStartSeesTheRightPanel) {
    Start s(3, true);
    // The entry can come before the zone's first frame here, so the level must be known by then
    // too.
    s.t.frames(1);
    EXPECT_TRUE(s.stopped());
    EXPECT_TRUE(s.panels[2]->activeSelf());
}

TEST(initialscript, ALevelWithoutAPanelShowsNothingAndSaysSo) {
    // Level 0 gives index -1: the log names it, and the truck is stopped all the same.
    Start s(0);
    s.t.frames(1);
    zonekit::place(*s.truck, {0, 0, 0});
    s.t.frames(1);
    EXPECT_TRUE(s.stopped());
    for (auto* p : s.panels) EXPECT_FALSE(p->activeSelf());
    EXPECT_NE(s.t.logText().find("instruction[-1]"), std::string::npos);
}

}  // namespace
