// The components that end a run, with real trigger and collision contacts.
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "camera/SceneFadeInOut.h"
#include "camera/rotate.h"
#include "camera/shake.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/OverlayTexture.h"
#include "play/GameManager.h"
#include "play/GameOverCargo.h"
#include "play/GameOverWater.h"
#include "play/LevelComplete.h"
#include "play/parkingdead.h"
#include "play/triggerlevel4.h"

namespace {

hv::GameObject& volume(hv::Scene& s, const char* name, hv::Vec3 at, hv::Vec3 size, bool trigger) {
    hv::GameObject& o = s.createObject(name);
    o.transform().setPosition(at);
    o.addComponent<hv::BoxCollider>(size).setTrigger(trigger);
    return o;
}

// Career level 1 with truck 1 driving: the truck stands at the origin.
struct DrivingRun : RunFixture {
    DrivingRun() : RunFixture({{"mode", 3}, {"StartTruckLevel", 1}, {"TruckNo", 1}}) {
        t->frames(1);
        gm->canvason();
        gm->instructionfalse();
        t->frames(2);
    }
    void moveTruck(hv::Vec3 to) { hv::PhysicsWorld::teleport(*gm->finalJeep, to); }
};

TEST(GameplayOutcome, EachEndOfARunSaysWhyInThePlayersWords) {
    const std::pair<RunEnd, const char*> cases[] = {
        {RunEnd::Completed, "Level complete"},
        {RunEnd::CargoLost, "Cargo lost"},
        {RunEnd::FellInWater, "The truck fell in the water"},
        {RunEnd::OutOfFuel, "Out of fuel"},
        {RunEnd::TimeUp, "Time is up"},
        {RunEnd::HitHazard, "You hit a cone"},
        {RunEnd::LeftRoad, "The truck left the road"},
    };
    for (auto [end, text] : cases) EXPECT_STREQ(describe(end), text);
}

// The controller hears why: a failure reported with its reason fails the
// run, and a completion completes it.
TEST(GameplayOutcome, TheControllerKeepsHowTheRunEnded) {
    DrivingRun r;
    EXPECT_FALSE(r.gm->runEnd.has_value());
    static_cast<RunControl&>(*r.gm).endRun(RunEnd::LeftRoad);
    EXPECT_EQ(r.gm->runEnd, RunEnd::LeftRoad);
    EXPECT_TRUE(r.active("gameOverPanel"));
    EXPECT_FALSE(r.active("levelCompletePanel"));
    EXPECT_NE(r.t->logText().find("run ended: The truck left the road"), std::string::npos);
}

TEST(GameplayOutcome, WaterDarkensTheScreenAndFailsOnceTheOverlayReaches06) {
    DrivingRun r;
    auto& water = volume(r.scene(), "water", {0, 1, 30}, {10, 3, 10}, true).addComponent<GameOverWater>();
    water.Gameplay = r.gm->Canvas1;
    auto& splash = water.gameObject().addComponent<hv::AudioSource>(
        hv::ClipLibrary::builtin().get(hv::ClipLibrary::kSplash));
    r.t->frames(5);
    EXPECT_EQ(water.m, 0);
    EXPECT_FALSE(splash.isPlaying());
    r.moveTruck({0, 1, 30});
    r.t->frames(2);
    EXPECT_EQ(water.m, 1);
    EXPECT_TRUE(splash.isPlaying()) << "the truck going in splashes";
    EXPECT_TRUE(water.once);
    EXPECT_GE(r.fade->alpha(), 0.58f) << "the overlay starts at 0.6, so 0.6 is reached at once";
    EXPECT_TRUE(r.active("gameOverPanel"));
    EXPECT_FALSE(r.active("Canvas1"));
    EXPECT_EQ(hv::Time::timeScale(), 0);
    EXPECT_EQ(r.gm->runEnd, RunEnd::FellInWater);
}

TEST(GameplayOutcome, WaterAppearingAroundTheTruckStillCountsItsEntry) {
    DrivingRun r;
    // Created over the standing truck: the entry arrives before its first frame.
    auto& water = volume(r.scene(), "water", {0, 1, 0}, {10, 3, 10}, true).addComponent<GameOverWater>();
    r.t->frames(3);
    EXPECT_EQ(water.m, 1);
    EXPECT_TRUE(r.active("gameOverPanel"));
}

TEST(GameplayOutcome, WaterFromATransparentOverlayNeverReports) {
    DrivingRun r;
    r.fade->overlay->setColor({0, 0, 0, 0});
    auto& water = volume(r.scene(), "water", {0, 1, 0}, {10, 3, 10}, true).addComponent<GameOverWater>();
    water.Gameplay = r.gm->Canvas1;
    r.t->seconds(5);
    EXPECT_EQ(water.m, 1);
    EXPECT_FALSE(water.once) << "0.6 is out of reach from transparent: the scene must start darker";
    EXPECT_LT(r.fade->alpha(), 0.5f);
}

// A scene without the fade overlay cannot darken: water and the parking
// hazard then fail at once instead of waiting for a threshold forever.
TEST(GameplayOutcome, WithoutAFadeOverlayWaterAndHazardsFailAtOnce) {
    for (bool water : {true, false}) {
        DrivingRun r;
        r.scene().destroy(&r.fade->gameObject());
        r.t->frames(1);
        auto& zone = volume(r.scene(), "zone", {0, 1, 20}, {4, 3, 4}, true);
        if (water)
            zone.addComponent<GameOverWater>();
        else
            zone.addComponent<parkingdead>();
        r.t->frames(2);
        r.moveTruck({0, 1, 20});
        r.t->frames(3);
        EXPECT_TRUE(r.active("gameOverPanel")) << (water ? "water" : "parking hazard");
        EXPECT_NE(r.t->logText().find("no SceneFadeInOut in the scene"), std::string::npos);
    }
}

TEST(GameplayOutcome, ParkingHazardFreezesAtContactAndFailsAt045) {
    DrivingRun r;
    r.fade->overlay->setColor({0, 0, 0, 0});  // watch the darkening from transparent
    auto& hazard = volume(r.scene(), "cone", {0, 1, 20}, {1, 2, 1}, true).addComponent<parkingdead>();
    hazard.Gameplay = r.gm->Canvas1;
    r.t->frames(3);
    r.moveTruck({0, 1, 20});
    r.t->frames(1);
    EXPECT_TRUE(r.body("jeep1")->isKinematic()) << "stopped dead at the contact";
    EXPECT_EQ(hazard.p, 1);
    r.t->frames(1);
    EXPECT_FALSE(r.active("Canvas1")) << "the in-run display goes at once";
    EXPECT_FALSE(r.active("gameOverPanel"));
    int frames = 0;
    while (!hazard.once && frames < 120) {
        r.t->frames(1);
        ++frames;
    }
    EXPECT_TRUE(r.active("gameOverPanel"));
    EXPECT_GE(r.fade->alpha(), 0.45f);
    EXPECT_GT(frames, 20) << "it waited for the overlay";
    EXPECT_EQ(r.gm->runEnd, RunEnd::HitHazard);
}

TEST(GameplayOutcome, CargoOnTheGroundFreezesTheTruckAndFailsEightSecondsLater) {
    DrivingRun r;
    auto& ground = volume(r.scene(), "cargoGround", {0, 0.05f, 40}, {20, 0.1f, 20}, false);
    auto& loss = ground.addComponent<GameOverCargo>();
    hv::GameObject& cam = r.scene().createObject("cam");
    loss.rotatecam = &cam.addComponent<rotate>();
    loss.rotatecam->setEnabled(false);
    loss.ss = &cam.addComponent<shake>();
    loss.ss->setEnabled(false);
    loss.Gameplay = r.gm->Canvas1;
    r.t->frames(2);
    // A piece of cargo dropped onto it.
    hv::GameObject& crate = r.scene().createObject("crate");
    crate.setTag("cargo");
    crate.transform().setPosition({0, 1.5f, 40});
    crate.addComponent<hv::BoxCollider>(hv::Vec3{1, 1, 1});
    crate.addComponent<hv::Rigidbody>().setMass(40);
    int frames = 0;
    while (loss.n == 0 && frames < 120) {
        r.t->frames(1);
        ++frames;
    }
    ASSERT_EQ(loss.n, 1);
    r.t->frames(1);
    EXPECT_TRUE(loss.once);
    EXPECT_TRUE(r.body("jeep1")->isKinematic());
    EXPECT_TRUE(loss.rotatecam->enabled());
    EXPECT_TRUE(loss.ss->enabled());
    EXPECT_FALSE(r.active("Canvas1"));
    r.t->seconds(7.9f);
    EXPECT_FALSE(r.active("gameOverPanel"));
    r.t->seconds(0.2f);
    EXPECT_TRUE(r.active("gameOverPanel"));
    EXPECT_EQ(r.gm->runEnd, RunEnd::CargoLost);
}

TEST(GameplayOutcome, TheGoalStartsTheOrbitAndCompletesFiveSecondsLater) {
    DrivingRun r;
    auto& goal = volume(r.scene(), "goal", {0, 2, 60}, {10, 4, 8}, true).addComponent<LevelComplete>();
    hv::GameObject& cam = r.scene().createObject("cam");
    goal.rotatecam = &cam.addComponent<rotate>();
    goal.rotatecam->setEnabled(false);
    goal.Gameplay = r.gm->Canvas1;
    goal.truck = r.trucks;
    r.t->frames(3);
    r.moveTruck({0, 1, 60});
    r.t->frames(2);
    EXPECT_EQ(goal.p, 1);
    EXPECT_TRUE(goal.once);
    EXPECT_TRUE(goal.rotatecam->enabled());
    EXPECT_FALSE(r.active("Canvas1"));
    r.t->seconds(4.9f);
    EXPECT_FALSE(r.active("levelCompletePanel"));
    r.t->seconds(0.2f);
    EXPECT_TRUE(r.active("levelCompletePanel"));
    EXPECT_EQ(r.pref("TruckLevelCompleted"), 2);
    EXPECT_EQ(r.pref("Coins"), 250);
    EXPECT_EQ(r.gm->runEnd, RunEnd::Completed);
}

TEST(GameplayOutcome, AnyColliderOpensTheGoalZoneButOnlyTheTruckSwitchesItsObjectOff) {
    DrivingRun r;
    hv::Scene& s = r.scene();
    r.t->seconds(0.6f);  // the cargo set is on
    auto& zone = volume(s, "triggerlevel4", {0, 1, -40}, {10, 3, 10}, true).addComponent<triggerlevel4>();
    zone.offf = &s.createObject("offf");
    zone.onnn = &s.createObject("onnn");
    zone.onnn->setActive(false);
    zone.levelCompleteBox = &s.createObject("levelCompleteBox");
    zone.levelCompleteBox->setActive(false);
    zone.arrowoff = r.gm->arrowoff;
    hv::GameObject& car = s.createObject("car");
    car.setTag("Traffic Car");
    car.transform().setPosition({0, 1, -40});
    car.addComponent<hv::BoxCollider>(hv::Vec3{2, 1.5f, 4});
    car.addComponent<hv::Rigidbody>().setKinematic(true);
    r.t->frames(2);
    EXPECT_TRUE(zone.onnn->activeInHierarchy());
    EXPECT_TRUE(zone.levelCompleteBox->activeInHierarchy());
    EXPECT_FALSE(r.active("arrowoff"));
    EXPECT_TRUE(zone.offf->activeInHierarchy()) << "a traffic car leaves offf alone";
    EXPECT_EQ(r.gm->attachRigidBodies.size(), 3u) << "the body list was rebuilt";
    r.moveTruck({0, 1, -40});
    r.t->frames(2);
    EXPECT_FALSE(zone.offf->activeInHierarchy());
}

}  // namespace
