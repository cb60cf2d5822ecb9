// The controller's creation and first frame: the stored selection turned into
// a run, and the opening sequence.
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/Scrollbar.h"
#include "play/GameManager.h"
#include "play/Progression.h"
#include "world/Fuel.h"

namespace {

// The sky name is read from the scene's render settings, which hold a value from creation on, so
// this also works before the first frame.
std::string sky(RunFixture& f) { return f.scene().system<hv::RenderSettings>().skyName(); }

TEST(GameplaySetUp, AnEmptyStoreGivesARunInNoModeWithTruckOne) {
    RunFixture f;
    EXPECT_EQ(GameManager::gm, nullptr) << "gm is set on the first frame, not at creation";
    f.t->frames(1);
    EXPECT_EQ(GameManager::gm, f.gm);
    // Missing entries do not all read the same: these four become 1, while the parking number
    // stays 0.
    EXPECT_EQ(f.gm->n, 1);
    EXPECT_EQ(f.gm->fJeep, 1);
    EXPECT_EQ(f.gm->sjl, 1);
    EXPECT_EQ(f.gm->timeModeUnlock, 1);
    EXPECT_EQ(f.gm->par, 0);
    EXPECT_TRUE(f.active("jeep1"));
    EXPECT_TRUE(f.active("Env"));
    EXPECT_EQ(sky(f), "DaySunny");
    EXPECT_TRUE(f.active("cutscne"));
    EXPECT_FALSE(f.active("vehiclecamera"));
    EXPECT_FALSE(f.active("greenmark[0]")) << "no mode: no level content";
    EXPECT_EQ(f.gm->horn, nullptr) << "\"TruckNo\" absent reads 0 for the horn";
    EXPECT_EQ(hv::Time::timeScale(), 1);
}

TEST(GameplaySetUp, TheTruckNumberPicksTruckCargoPoseAndHorn) {
    struct Case {
        int truckNo;
        const char* jeep;
        const char* cargoPose;
        const char* horn;  // nullptr: the scene's value (none here)
    } cases[] = {
        {1, "jeep1", "cargoSpwanPoint1", "horn1"},
        {2, "jeep2", "cargoSpwanPoint2", "horn2"},
        {3, "jeep3", "cargoSpwanPoint3", "horn3"},
        {4, "jeep4", "finalCargoSpwanPoint", "horn4"},  // truck 4 keeps the scene's pose
        {7, "jeep1", "finalCargoSpwanPoint", nullptr},  // no such truck: scene values
    };
    // A number without a truck falls back in two ways. Truck 7 drives jeep1, but does not take
    // over that truck's cargo pose or horn; both keep what the scene holds. Truck 4 has its own
    // jeep and horn and shares the scene's pose.
    for (const auto& c : cases) {
        RunFixture f({{"TruckNo", c.truckNo}, {"mode", 3}});
        f.t->frames(1);
        EXPECT_EQ(f.gm->finalJeep->name(), c.jeep) << c.truckNo;
        EXPECT_TRUE(f.active(c.jeep)) << c.truckNo;
        EXPECT_EQ(f.gm->finalCargoSpwanPoint->name(), c.cargoPose) << c.truckNo;
        if (c.horn)
            EXPECT_EQ(f.gm->horn->gameObject().name(), c.horn) << c.truckNo;
        else
            EXPECT_EQ(f.gm->horn, nullptr) << c.truckNo;
    }
}

// Every career level: its marker, its spawn point from level 2 on, and the
// fuel rate its rules give (the gauge's own 0.02 of the fixture otherwise).
TEST(GameplaySetUp, CareerLevelsPlaceTheTruckAndSetTheirMarker) {
    for (int level = 1; level <= Progression::kCareerLevels; ++level) {
        struct {
            int level;
            bool movesToSpawnPoint;
            float fuelSpeed;
        } c{level, level >= 2, 0.02f};
        // A rate of 0 or less in the rules means that the level sets none, and the gauge keeps its
        // own 0.02.
        if (float rate = Progression::shipped().level(level)->fuelRate; rate > 0) c.fuelSpeed = rate;
        RunFixture f({{"mode", 3}, {"StartTruckLevel", c.level}});
        f.t->frames(1);
        hv::Vec3 p = f.find("jeep1")->transform().position();
        if (c.movesToSpawnPoint) {
            // The fixture's spawn points stand 10 apart along x at z 50, so level 3 must start at
            // x 20. The distance shows that the truck went to its own level's point and not to a
            // neighbour's.
            EXPECT_NEAR(p.x, 10.f * float(c.level - 1), 1e-3) << c.level;
            EXPECT_NEAR(p.z, 50, 1e-3) << c.level;
        } else {
            EXPECT_NEAR(p.x, 0, 1e-3) << "level 1 keeps the scene's pose";
            EXPECT_NEAR(p.z, 0, 1e-3);
        }
        EXPECT_TRUE(f.active("greenmark[" + std::to_string(c.level - 1) + "]")) << c.level;
        EXPECT_FLOAT_EQ(f.fuel->speed, c.fuelSpeed) << c.level;
        // Only the marker is on at this stage. Level content and countdown stay off until
        // instructionfalse() starts the driving.
        EXPECT_FALSE(f.active("level[" + std::to_string(c.level - 1) + "]")) << "content waits for driving";
        EXPECT_FALSE(f.active("timerr[" + std::to_string(c.level - 1) + "]"));
    }
}

TEST(GameplaySetUp, ParkingSetsUpItsLevelWithoutAnOpening) {
    RunFixture f({{"mode", 4}, {"parking", 12}, {"StartTruckLevel", 5}});
    // These checks run before the first frame, so they cover what creation alone decides:
    // surroundings, sky, camera and the missing cut-scene. Placing the truck and switching on the
    // level come with the first frame.
    EXPECT_TRUE(f.active("parkingEnv"));
    EXPECT_FALSE(f.active("Env"));
    EXPECT_EQ(sky(f), "ParkingDay");
    EXPECT_FALSE(f.active("cutscne"));
    EXPECT_FALSE(f.active("cutbtn"));
    EXPECT_TRUE(f.active("vehiclecamera")) << "on from creation";
    f.t->frames(1);
    EXPECT_TRUE(f.active("parking_levels[11]"));
    EXPECT_TRUE(f.active("Canvas1"));
    EXPECT_FALSE(f.active("minimaps"));
    hv::Vec3 p = f.find("jeep1")->transform().position();
    // Parking 12 uses index 11, which the fixture puts at x -110 and z -50. The stored level 5 is
    // there to show that it has no part in choosing the parking place.
    EXPECT_NEAR(p.x, -110, 1e-3);
    EXPECT_NEAR(p.z, -50, 1e-3);
    EXPECT_NE(f.t->logText().find("Parking12"), std::string::npos);
    EXPECT_NE(f.t->logText().find("yaha aa gyea ha"), std::string::npos);
    // The cut-scene of the other modes ends by itself after 25 seconds. Waiting 30 would bring out
    // such a call if parking had scheduled one.
    f.t->seconds(30);
    EXPECT_TRUE(f.active("vehiclecamera")) << "no scheduled calls in parking";
    EXPECT_FALSE(f.active("Canvas2"));
}

TEST(GameplaySetUp, OutOfRangeNumbersArePassedOverWithALogLine) {
    {
        // Parking 0 turns into index -1, and track 99 lies past the end of the list. Both must be
        // caught before the list is read, leaving a log line and a run that carries on with truck
        // 1.
        RunFixture f({{"mode", 4}, {"parking", 0}, {"TruckNo", 9}, {"sound", 99}, {"daynight", 7}});
        f.t->frames(2);
        EXPECT_TRUE(f.active("jeep1"));
        EXPECT_NE(f.t->logText().find("parking_levels[-1] is not in the scene"), std::string::npos);
        EXPECT_NE(f.t->logText().find("clip_[99] is not in the scene"), std::string::npos);
    }
    // A negative level has to get through the start of driving as well, without being taken for a
    // level that loads set 0.
    RunFixture g({{"mode", 3}, {"StartTruckLevel", -3}});
    g.t->frames(1);
    g.gm->instructionfalse();
    g.t->frames(40);
    EXPECT_FALSE(g.active("cargoObjects[0]"));
}

TEST(GameplaySetUp, EnteringSpendsTheNightGrant) {
    {
        // The grant is spent at creation, before any frame. The counter goes back to 1 whatever it
        // held, here -2, so the next night needs one more video.
        RunFixture f({{"OpenNightMode", 1}, {"RewardedNightMode", -2}});
        EXPECT_EQ(f.pref("OpenNightMode"), 0);
        EXPECT_EQ(f.pref("RewardedNightMode"), 1);
    }
    RunFixture closed({{"OpenNightMode", 0}, {"RewardedNightMode", 4}});
    EXPECT_EQ(closed.pref("RewardedNightMode"), 4) << "closed: nothing to spend";
}

TEST(GameplaySetUp, MusicSwitchSilencesOnlyTheMusic) {
    {
        // A stored 1 means muted. The mute is put on the music source and not on the listener,
        // whose volume would silence the horn and the menu too.
        RunFixture f({{"MusicToggle", 1}, {"mode", 3}, {"TruckNo", 1}});
        f.t->frames(1);
        EXPECT_TRUE(f.gm->musicplayer->mute());
        EXPECT_TRUE(f.gm->musicplayer->isPlaying()) << "the track still runs, unheard";
        EXPECT_FLOAT_EQ(hv::AudioListener::volume(), 1) << "the horn and the menu keep their sound";
        EXPECT_FALSE(f.gm->horn->mute());
        EXPECT_FALSE(f.gm->src->mute());
    }

    RunFixture s({{"SoundToggle", 1}});
    s.t->frames(1);
    EXPECT_TRUE(s.gm->src->mute()) << "the sound switch mutes the controller's own source";
    EXPECT_FALSE(s.gm->musicplayer->mute());
}

TEST(GameplaySetUp, TheStoredTrackPlaysFromTheFirstFrame) {
    RunFixture f({{"sound", 2}});
    f.t->frames(1);
    EXPECT_EQ(f.gm->m, 2);
    EXPECT_EQ(f.gm->musicplayer->clip(), f.gm->clip_[2]);
    EXPECT_TRUE(f.gm->musicplayer->isPlaying());
}

TEST(GameplayOpening, TheCutSceneEndsAtTheSkipButtonOrAfter25Seconds) {
    struct Case {
        int mode;
        bool skip;
        const char* briefing;  // shown after the cut-scene, nullptr: none
    } cases[] = {{3, true, "Canvas2"},
                 {3, false, "Canvas2"},
                 {2, false, "Canvas2"},
                 {1, true, "Tutorial_FreeMode"},
                 {1, false, "Tutorial_FreeMode"}};
    for (const auto& c : cases) {
        RunFixture f({{"mode", c.mode}});
        f.t->frames(1);
        EXPECT_TRUE(f.active("cutscne"));
        // AwakeCamera acts 0.2 s into the run, so this wait goes just past it, and the camera is
        // seen to be off because of that call and not merely because it has not been reached.
        f.t->seconds(0.25f);
        EXPECT_FALSE(f.active("vehiclecamera")) << "AwakeCamera keeps it off during the cut-scene";
        if (c.skip) f.gm->cutscenoff();
        // Without a skip, the 25 seconds added to the 0.25 already run carry the test past the
        // scheduled end. After a skip the result must be there almost at once.
        f.t->seconds(c.skip ? 0.1f : 25.f);
        EXPECT_FALSE(f.active("cutscne")) << c.mode;
        EXPECT_FALSE(f.active("cutbtn")) << c.mode;
        EXPECT_TRUE(f.active("vehiclecamera")) << c.mode;
        EXPECT_TRUE(f.active(c.briefing)) << c.mode;
        f.gm->canvason();
        EXPECT_TRUE(f.active("Canvas1"));
        EXPECT_FALSE(f.active(c.briefing));
        // The 25-second call was cancelled (or has run): nothing comes back.
        f.t->seconds(30);
        EXPECT_FALSE(f.active(c.briefing)) << c.mode;
    }
}

TEST(GameplayOpening, AnEarlySkipKeepsTheVehicleCamera) {
    RunFixture f({{"mode", 3}});
    f.t->frames(1);
    // The skip switches the camera on while AwakeCamera is still pending. Left to run, that call
    // would switch the camera off again with no cut-scene left to bring it back, so the one-second
    // wait goes beyond it.
    f.gm->cutscenoff();  // before AwakeCamera's 0.2 s
    f.t->seconds(1);
    EXPECT_TRUE(f.active("vehiclecamera"));
}

// Every career level switches on its content, and its spawn point and cargo
// set as its rules say.
TEST(GameplayOpening, StartOfDrivingSwitchesOnTheLevelAndItsCargoHalfASecondLater) {
    for (int level = 1; level <= Progression::kCareerLevels; ++level) {
        const Progression::Level& rule = *Progression::shipped().level(level);
        const struct {
            int level;
            int cargoSet;  // -1: none
            bool spawnPoint;
        } c{level, rule.cargoSet, rule.showsSpawnPoint};
        RunFixture f({{"mode", 3}, {"StartTruckLevel", c.level}});
        f.t->frames(1);
        std::string i = std::to_string(c.level - 1);
        // The panel is opened and the truck frozen by hand, the state in which the instruction
        // zone leaves them. Otherwise closing the one and releasing the other could not be
        // observed.
        f.find("instruction[" + i + "]")->setActive(true);
        f.body("jeep1")->setKinematic(true);
        f.gm->instructionfalse();
        EXPECT_FALSE(f.active("instruction[" + i + "]"));
        EXPECT_FALSE(f.body("jeep1")->isKinematic()) << "the truck is released";
        EXPECT_TRUE(f.active("arrowoff"));
        EXPECT_TRUE(f.active("level[" + i + "]")) << c.level;
        EXPECT_EQ(f.active("spawnPoint[" + i + "]"), c.spawnPoint) << c.level;
        EXPECT_FALSE(f.active("timerr[" + i + "]")) << "career has no countdown";
        // The two waits bracket the half second: nothing is loaded at 0.45 s, and the cargo is
        // there by 0.55 s.
        f.t->seconds(0.45f);
        const int sets = int(f.gm->cargoObjects.size());
        for (int k = 0; k < sets; ++k) EXPECT_FALSE(f.active("cargoObjects[" + std::to_string(k) + "]"));
        f.t->seconds(0.1f);
        // All sets are looked at, so exactly the level's own set may be on. A cargoSet of -1
        // matches no index, which makes this loop demand that they all stay off.
        for (int k = 0; k < sets; ++k)
            EXPECT_EQ(f.active("cargoObjects[" + std::to_string(k) + "]"), k == c.cargoSet) << c.level;
        if (c.cargoSet >= 0) {
            EXPECT_EQ(f.gm->cargoObjectNumber, c.cargoSet);
        }
    }
}

TEST(GameplayOpening, TimeTrialStartsItsCountdownWithDriving) {
    // Level 4 must start timerr[3], as the list counts from 0. The career test above expects its
    // timers to stay off at this same step.
    RunFixture f({{"mode", 2}, {"StartTruckLevel", 4}});
    f.t->frames(1);
    EXPECT_FALSE(f.active("tym"));
    f.gm->instructionfalse();
    EXPECT_TRUE(f.active("tym"));
    EXPECT_TRUE(f.active("timerr[3]"));
    EXPECT_NE(f.t->logText().find("Timer Enabled"), std::string::npos);
}

TEST(GameplayOpening, FreeModeAndParkingSwitchOnNoLevelContentWhenDrivingStarts) {
    for (int mode : {1, 4}) {
        RunFixture f({{"mode", mode}, {"parking", 1}});
        f.t->frames(1);
        f.gm->instructionfalse();
        // One second is well past the half-second cargo delay, so a set that is still off was
        // never going to be loaded.
        f.t->seconds(1);
        EXPECT_FALSE(f.active("level[0]")) << mode;
        EXPECT_FALSE(f.active("cargoObjects[0]")) << mode;
    }
}

TEST(GameplayOpening, TheCameraSwitchActsOnlyAtItsEnds) {
    RunFixture f({{"TruckNo", 2}});
    f.t->frames(1);
    // Truck 2 switches uicamera[1]. The value goes from 1 to 0.5 to 0, and the camera stays on at
    // 0.5 because neither end is reached. A frame follows each change, since the controller reads
    // the value while a frame runs.
    f.gm->scrol->setValue(1);
    f.t->frames(1);
    EXPECT_TRUE(f.active("uicamera[1]"));
    f.gm->scrol->setValue(0.5f);
    f.t->frames(1);
    EXPECT_TRUE(f.active("uicamera[1]")) << "between the ends nothing changes";
    f.gm->scrol->setValue(0);
    f.t->frames(1);
    EXPECT_FALSE(f.active("uicamera[1]"));
}

}  // namespace
