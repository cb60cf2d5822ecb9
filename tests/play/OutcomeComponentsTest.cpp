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
#include "play/LooseCargo.h"
#include "play/OutOfBounds.h"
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
    // A frame passes before the controller is called, and two more before a test begins, so each
    // test starts with the run under way and Canvas1 on screen.
    DrivingRun() : RunFixture({{"mode", 3}, {"StartTruckLevel", 1}, {"TruckNo", 1}}) {
        t->frames(1);
        gm->canvason();
        gm->instructionfalse();
        t->frames(2);
    }
    // Puts the truck down at the target in one step. A trigger there is entered without driving,
    // and nothing on the way is touched.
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
    // EXPECT_STREQ compares the characters. EXPECT_EQ would compare the two pointers.
    for (auto [end, text] : cases) EXPECT_STREQ(describe(end), text);
}

// The controller hears why: a failure reported with its reason fails the
// run, and a completion completes it.
TEST(GameplayOutcome, TheControllerKeepsHowTheRunEnded) {
    DrivingRun r;
    // runEnd is an optional and stays empty while the run goes on, so no RunEnd value has to stand
    // for "not ended".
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
    // The water spans z = 25 to 35 and the truck is at the origin. These frames show that nothing
    // starts without a contact.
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
    // Ending the run stops scaled time for the whole engine, not just for the truck.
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
    // An alpha of 0 takes away the head start that the overlay has in the tests above.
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
        // The frame lets the removal finish, so the zone comes into a scene that has no overlay
        // left.
        r.t->frames(1);
        // The zone spans z = 18 to 22, clear of the truck, so the contact comes with the move
        // below.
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
    // A single frame, to show that the truck is held at the contact itself and not later, when the
    // run is reported as failed.
    r.t->frames(1);
    EXPECT_TRUE(r.body("jeep1")->isKinematic()) << "stopped dead at the contact";
    EXPECT_EQ(hazard.p, 1);
    r.t->frames(1);
    EXPECT_FALSE(r.active("Canvas1")) << "the in-run display goes at once";
    EXPECT_FALSE(r.active("gameOverPanel"));
    int frames = 0;
    // The cap of 120 frames turns a hazard that never reports into a failed check instead of an
    // endless loop.
    while (!hazard.once && frames < 120) {
        r.t->frames(1);
        ++frames;
    }
    EXPECT_TRUE(r.active("gameOverPanel"));
    // 0.45 can be reached from transparent, unlike the 0.6 that water needs: in the test above the
    // overlay is still below 0.5 after 5 s.
    EXPECT_GE(r.fade->alpha(), 0.45f);
    EXPECT_GT(frames, 20) << "it waited for the overlay";
    EXPECT_EQ(r.gm->runEnd, RunEnd::HitHazard);
}

TEST(GameplayOutcome, CargoOnTheGroundFreezesTheTruckAndFailsEightSecondsLater) {
    DrivingRun r;
    // A solid box and not a trigger, so the loss has to be recognised from a collision.
    auto& ground = volume(r.scene(), "cargoGround", {0, 0.05f, 40}, {20, 0.1f, 20}, false);
    auto& loss = ground.addComponent<GameOverCargo>();
    hv::GameObject& cam = r.scene().createObject("cam");
    loss.rotatecam = &cam.addComponent<rotate>();
    // Both camera effects start switched off, so finding them enabled later proves that the loss
    // switched them on.
    loss.rotatecam->setEnabled(false);
    loss.ss = &cam.addComponent<shake>();
    loss.ss->setEnabled(false);
    loss.Gameplay = r.gm->Canvas1;
    r.t->frames(2);
    // A piece of cargo dropped onto it.
    hv::GameObject& crate = r.scene().createObject("crate");
    crate.setTag("cargo");
    // The crate's underside starts at 1.0 and the ground's top is at 0.1. A fall of 0.9 m takes
    // about 0.43 s under normal gravity, some 26 frames, well within the 120 allowed below.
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
    // Together with the next wait this brackets the 8 s delay: nothing at about 7.9 s, the panel
    // by about 8.1 s.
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
    // The same bracket around 5 s: the panel is still closed at about 4.9 s and open by about 5.1
    // s.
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
    // onnn and levelCompleteBox start inactive, so that seeing them active can only come from the
    // zone.
    zone.onnn->setActive(false);
    zone.levelCompleteBox = &s.createObject("levelCompleteBox");
    zone.levelCompleteBox->setActive(false);
    zone.arrowoff = r.gm->arrowoff;
    hv::GameObject& car = s.createObject("car");
    car.setTag("Traffic Car");
    car.transform().setPosition({0, 1, -40});
    car.addComponent<hv::BoxCollider>(hv::Vec3{2, 1.5f, 4});
    // Kinematic, so the car stays inside the zone without falling or being pushed out.
    car.addComponent<hv::Rigidbody>().setKinematic(true);
    r.t->frames(2);
    EXPECT_TRUE(zone.onnn->activeInHierarchy());
    EXPECT_TRUE(zone.levelCompleteBox->activeInHierarchy());
    EXPECT_FALSE(r.active("arrowoff"));
    EXPECT_TRUE(zone.offf->activeInHierarchy()) << "a traffic car leaves offf alone";
    EXPECT_EQ(r.gm->attachRigidBodies.size(), 3u) << "the body list was rebuilt";
    // The car is still inside and the zone is already open. The truck's own entry must
    // nevertheless be noticed, so the zone may not stop listening after the first collider.
    r.moveTruck({0, 1, -40});
    r.t->frames(2);
    EXPECT_FALSE(zone.offf->activeInHierarchy());
}

TEST(RunLimits, AnAreaIsItsTurnedFootprintAboveItsFloor) {
    OutOfBounds::Area a;
    a.centre = {100, 0, 50};
    a.halfX = 20;
    a.halfZ = 5;
    a.yaw = 90;  // the long side now runs along Z
    a.floor = -10;
    struct Case {
        hv::Vec3 p;
        bool outside;
        const char* why;
    } cases[] = {
        {{100, 0, 50}, false, "the centre"},
        {{103, 0, 68}, false, "along the turned long side"},
        {{118, 0, 50}, true, "across the turned short side"},
        {{100, 0, 71}, true, "past the end"},
        {{100, -9, 50}, false, "low, but above the floor"},
        {{100, -11, 50}, true, "below the floor"},
    };
    for (const Case& c : cases) EXPECT_EQ(a.outside(c.p), c.outside) << c.why;
}

TEST(RunLimits, ATruckPastTheEdgeOrBelowTheFloorHasLeftTheRoadWithinAFewFrames) {
    struct Case {
        hv::Vec3 to;
        // Each target breaks one limit only. z = 250 is past the 190 m edge but above the floor,
        // and y = -30 is below the floor of -10 but in the middle of the footprint.
        const char* why;
    } cases[] = {{{0, 1, 250}, "beyond the edge"}, {{0, -30, 0}, "below the ground"}};
    for (const Case& c : cases) {
        DrivingRun r;
        auto& edge = r.scene().createObject("edge").addComponent<OutOfBounds>();
        edge.area.halfX = edge.area.halfZ = 190;
        edge.area.floor = -10;
        edge.Gameplay = r.gm->Canvas1;
        // Two seconds of standing inside the area show that it does not report a truck that has
        // done nothing wrong.
        r.t->seconds(2);
        EXPECT_EQ(edge.out, 0) << c.why << ": standing on the ground, inside";
        EXPECT_FALSE(r.active("gameOverPanel"));
        r.moveTruck(c.to);
        int frames = 0;
        // The loop may run far beyond the 5 frames that are allowed, so that a late report fails
        // with the real number of frames.
        while (!r.active("gameOverPanel") && frames < 120) {
            r.t->frames(1);
            ++frames;
        }
        EXPECT_TRUE(r.active("gameOverPanel")) << c.why;
        EXPECT_LE(frames, 5) << c.why;
        EXPECT_EQ(r.gm->runEnd, RunEnd::LeftRoad) << c.why;
        EXPECT_TRUE(r.body("jeep1")->isKinematic()) << c.why << ": held where it left";
        EXPECT_FALSE(r.active("Canvas1")) << c.why;
    }
}

// Career level 1's cargo set on the truck (the box truck of the fixture:
// its top is the bed), and a LooseCargo watching it with the cameras of a
// cargo loss.
struct LoadedRun : DrivingRun {
    LooseCargo* loose = nullptr;
    std::vector<hv::GameObject*> pieces;
    // The DrivingRun constructor has already finished here, so the run is under way and gm, cargo
    // and Canvas1 can be used.
    LoadedRun() {
        loose = &gm->cargo->addComponent<LooseCargo>();
        hv::GameObject& cam = scene().createObject("cam");
        loose->rotatecam = &cam.addComponent<rotate>();
        loose->rotatecam->setEnabled(false);
        loose->ss = &cam.addComponent<shake>();
        loose->ss->setEnabled(false);
        loose->Gameplay = gm->Canvas1;
        loose->floor = -10;
        // The wait comes before the children are read and placed, so that the pieces are live when
        // they are moved.
        t->seconds(0.6f);  // the set is switched on
        for (hv::GameObject* p : gm->cargoObjects[0]->children()) pieces.push_back(p);
        // Piece 0 goes to x = -0.55 and piece 1 to +0.55, side by side on the bed. Any further
        // piece would land on top of piece 1, so this placement suits a set of two.
        for (std::size_t i = 0; i < pieces.size(); ++i) place(i, {i ? 0.55f : -0.55f, 2.55f, 0});
    }
    // The index is not checked, so `piece` must be below pieces.size().
    void place(std::size_t piece, hv::Vec3 at) { hv::PhysicsWorld::teleport(*pieces[piece], at); }
};

TEST(RunLimits, CargoAtRestOffTheTruckIsLostWhereverItLies) {
    struct Case {
        hv::Vec3 at;
        // The window rules out a wrong trigger as well as a missing one. A fall from 6 m takes
        // about 1.1 s, so no loss before 1.5 s means that the impact alone does not count. The
        // piece below the floor has to be lost within 0.1 s, or 6 frames, which leaves no time for
        // it to come to rest.
        float noLossBefore, lostBy;  // seconds after it was put there
        const char* why;
    } cases[] = {
        {{20, 0.6f, 0}, 0.8f, 1.5f, "on the grass, away from any cargo ground"},
        {{12, 6.f, 30}, 1.5f, 3.f, "dropped from a height: lost once it lies still"},
        {{0, -30, 80}, 0, 0.1f, "below the world's floor: at once"},
    };
    for (const Case& c : cases) {
        LoadedRun r;
        // Lying still is not enough to be lost: for 3 s both pieces rest on the truck and nothing
        // may be reported.
        r.t->seconds(3);
        EXPECT_EQ(r.loose->n, 0) << c.why << ": both pieces lie on the truck";
        r.place(1, c.at);
        float waited = 0;
        while (r.loose->n == 0 && waited < c.lostBy) {
            r.t->frames(1);
            // Counts the game's own time at 60 frames a second, so the limits do not depend on how
            // fast the test runs.
            waited += 1.f / 60;
        }
        ASSERT_EQ(r.loose->n, 1) << c.why;
        EXPECT_GE(waited, c.noLossBefore) << c.why << ": only once at rest";
        // Then exactly as a cargo-ground contact.
        EXPECT_TRUE(r.body("jeep1")->isKinematic()) << c.why;
        EXPECT_TRUE(r.loose->rotatecam->enabled()) << c.why;
        EXPECT_TRUE(r.loose->ss->enabled()) << c.why;
        EXPECT_FALSE(r.active("Canvas1")) << c.why;
        // 7.8 s and then 0.3 s bracket the same 8 s delay as a loss on the cargo ground.
        r.t->seconds(7.8f);
        EXPECT_FALSE(r.active("gameOverPanel")) << c.why;
        r.t->seconds(0.3f);
        EXPECT_TRUE(r.active("gameOverPanel")) << c.why << ": 8 s later";
        EXPECT_EQ(r.gm->runEnd, RunEnd::CargoLost) << c.why;
    }
}

TEST(RunLimits, OneCargoLossIsReportedOnce) {
    // A loss the level's cargo ground has begun is left to it...
    {
        LoadedRun r;
        auto& box = volume(r.scene(), "cargoGround", {0, 0.05f, 60}, {10, 0.1f, 10}, false)
                        .addComponent<GameOverCargo>();
        // Set by hand to stand for a loss that the cargo ground is already dealing with.
        box.once = true;
        r.place(1, {20, 0.6f, 0});
        // Twice the 1.5 s within which a piece put at this spot is lost in the test above, so a
        // loss that was going to be noticed here would have been.
        r.t->seconds(3);
        EXPECT_EQ(r.loose->n, 0);
        EXPECT_TRUE(r.loose->once) << "it stands down";
    }
    // ... and one begun here closes the cargo ground.
    LoadedRun r;
    auto& box =
        volume(r.scene(), "cargoGround", {0, 0.05f, 60}, {10, 0.1f, 10}, false).addComponent<GameOverCargo>();
    r.place(1, {20, 0.6f, 0});
    // Long enough for the piece on the grass to be taken as lost, but too short for the 8 s until
    // the report.
    r.t->seconds(2);
    ASSERT_EQ(r.loose->n, 1);
    EXPECT_TRUE(box.once);
    r.place(0, {0, 1.5f, 60});  // the other piece lands on the cargo ground
    // Outlasts the 8 s delay counted from either contact, so a second report from the cargo ground
    // would have time to reach the log.
    r.t->seconds(10);
    EXPECT_EQ(box.n, 1);
    const std::string log = r.t->logText();
    const std::string line = "run ended: Cargo lost";
    // Needed before the comparison below: if the line were missing, find and rfind would both
    // return npos and count as equal.
    ASSERT_NE(log.find(line), std::string::npos);
    // The first and the last occurrence are at the same place only if there is just one.
    EXPECT_EQ(log.find(line), log.rfind(line)) << "reported once";
}

}  // namespace
