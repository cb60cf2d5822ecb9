// The built gameplay scene: the controller wired to every field, every level
// root present, and a button for each operation the panels offer.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TestEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/packages/Route.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/Speedometer.h"
#include "play/GameManager.h"
#include "play/LevelComplete.h"
#include "play/LevelInfo.h"
#include "play/RunEnder.h"
#include "scenes/GamePlayScene.h"
#include "world/pumpscript.h"

namespace {

// Looks only at the scene as built: no frame is asked for and nothing is driven. The meter and the
// pump icon are found by name under Canvas1, so renaming either object breaks this test.
TEST(GameplayScene, TheDrivingCanvasShowsTheSpeedTheFuelAndWhatAPumpCosts) {
    hvtest::TestEngine t(buildGamePlayScene);
    GameManager* gm = t.scene().findObjectOfType<GameManager>();
    // ASSERT rather than EXPECT, because the lines below dereference gm: a failed ASSERT leaves
    // the test at once, where EXPECT would carry on into a null pointer.
    ASSERT_NE(gm, nullptr);
    hv::GameObject* meter = gm->Canvas1->find("speedometer");
    ASSERT_NE(meter, nullptr);
    auto* speedometer = meter->getComponent<hv::Speedometer>();
    ASSERT_NE(speedometer, nullptr);
    EXPECT_NE(speedometer->reading, nullptr);
    EXPECT_NE(speedometer->bar, nullptr);
    EXPECT_NE(gm->Canvas1->find("pumpIcon"), nullptr) << "the fuel gauge's label";
    // Every pump's bar names its price while it fills.
    int pumps = 0;
    // A failed ASSERT inside this lambda returns from the lambda only, not from the test, so one
    // pump with a broken bar does not keep the others from being checked.
    t.scene().forEachObject([&](hv::GameObject& o) {
        auto* p = o.getComponent<pumpscript>();
        if (!p) return;
        // Counted before the bar is looked up, so a pump without a bar still counts as a pump and
        // is reported for the missing price instead.
        ++pumps;
        // A pump with no imgparent and a bar with no "price" child both end as a null price, so
        // the one assertion below covers either case and prints the pump's path.
        hv::GameObject* price = p->imgparent ? p->imgparent->find("price") : nullptr;
        ASSERT_NE(price, nullptr) << o.path();
        // The amount is taken from kPrice, so a new price needs no change here, but the wording
        // around it must match exactly.
        EXPECT_EQ(price->getComponent<hv::Text>()->text(),
                  "Refuelling: " + std::to_string(pumpscript::kPrice) + " coins");
    });
    // Without this, a scene holding no pumps would pass, as the lambda's checks would never be
    // reached.
    EXPECT_GT(pumps, 0);
}

// Compares each reference with null and each list with its expected length. The lists are kept by
// hand: a field added to GameManager is not covered until it is added here too.
TEST(GameplayScene, TheControllerIsWiredToEveryField) {
    hvtest::TestEngine t(buildGamePlayScene);
    GameManager* gm = t.scene().findObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    // Compares addresses, so any other root listed ahead of the controller's own object fails the
    // test.
    EXPECT_EQ(t.scene().roots().front(), &gm->gameObject()) << "its first frame comes first";
    const hv::GameObject* objects[] = {gm->tym,
                                       gm->Env,
                                       gm->parkingEnv,
                                       gm->jeep1,
                                       gm->jeep2,
                                       gm->jeep3,
                                       gm->jeep4,
                                       gm->finalJeep,
                                       gm->MinimapObj,
                                       gm->minimaps,
                                       gm->cargoSpwanPoint1,
                                       gm->cargoSpwanPoint2,
                                       gm->cargoSpwanPoint3,
                                       gm->finalCargoSpwanPoint,
                                       gm->cargo,
                                       gm->Canvas1,
                                       gm->Canvas2,
                                       gm->Tutorial_FreeMode,
                                       gm->cutscne,
                                       gm->cutbtn,
                                       gm->vehiclecamera,
                                       gm->startengineimage,
                                       gm->arrowoff,
                                       gm->gamePausedPanel,
                                       gm->gameOverPanel,
                                       gm->levelCompletePanel,
                                       gm->rewardAchievedPanel,
                                       gm->nightModePanel,
                                       gm->NightModeWarningDlg,
                                       gm->achievedNightMode,
                                       gm->euroTruck_Upgrade_Panel,
                                       gm->directionallight,
                                       gm->rain,
                                       gm->snow,
                                       gm->mode_,
                                       gm->music_};
    for (const auto* o : objects) EXPECT_NE(o, nullptr);
    // A braced list in a range-for compiles only while its entries have one common type, so fields
    // of another pointer type need a check of their own, like the three below.
    for (const auto* h : {gm->horn1, gm->horn2, gm->horn3, gm->horn4, gm->musicplayer, gm->src})
        EXPECT_NE(h, nullptr);
    EXPECT_NE(gm->_fuel, nullptr);
    EXPECT_NE(gm->scrol, nullptr);
    EXPECT_NE(gm->parkingSkyBox, nullptr);
    for (const auto& s : gm->skybox) EXPECT_NE(s, nullptr);
    EXPECT_EQ(gm->clip_.size(), 3u) << "exactly three generated tracks";
    // A lower bound, unlike the exact counts around it: more loads may be added, but index 2 is
    // read further down and has to exist.
    EXPECT_GE(gm->cargoObjects.size(), 4u);
    EXPECT_FALSE(gm->lights.empty());
    EXPECT_EQ(gm->uicamera.size(), 4u);
    // Taking addresses avoids copying the lists. The five run in parallel, one entry per career
    // level counted from zero, so career level 1 is entry 0 and level 15 is entry 14.
    for (const auto* list : {&gm->level, &gm->spawnPoint, &gm->greenmark, &gm->instruction, &gm->timerr})
        EXPECT_EQ(list->size(), 15u);
    // The parking lists have their own length: twelve levels, each with a spawn point at the same
    // index.
    EXPECT_EQ(gm->parking_levels.size(), 12u);
    EXPECT_EQ(gm->spawnPointparking.size(), 12u);
    // Objects are named after the fields that refer to them.
    EXPECT_EQ(gm->level[4]->name(), "level[4]");
    // The number in a name is the zero-based index, not the level or load number. Other tests here
    // look objects up by such names, for example "level[0]/water[0]", so a changed naming scheme
    // breaks them as well.
    EXPECT_EQ(gm->cargoObjects[2]->name(), "cargoObjects[2]");
    EXPECT_EQ(gm->instruction[0]->name(), "instruction[0]");
    EXPECT_EQ(gm->jeep3->name(), "jeep3");
}

// Every component that can end the run, in every level, the inactive ones
// too, reports to the scene's controller through the reference set when the
// scene is built.
TEST(GameplayScene, EveryRunEndReportsToTheController) {
    hvtest::TestEngine t(buildGamePlayScene);
    GameManager* gm = t.scene().findObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    std::map<std::string, int> kinds;
    // Walks the whole scene instead of the controller's lists, so a run-ending component is found
    // wherever it sits.
    t.scene().forEachObject([&](hv::GameObject& o) {
        for (const auto& c : o.components()) {
            // The cast picks out whatever is a RunEnder, so a new kind of run end has its
            // reference checked without being named in this test.
            auto* ender = dynamic_cast<RunEnder*>(c.get());
            if (!ender) continue;
            ++kinds[c->typeName()];
            // Compared with the controller itself, not just with null: a reference to some other
            // GameManager fails too.
            EXPECT_EQ(ender->gameManager, gm) << o.path();
        }
    });
    for (const char* kind :
         {"Fuel", "LevelComplete", "Timer", "GameOverWater", "parkingdead", "GameOverCargo"})
        EXPECT_GT(kinds[kind], 0) << "the levels hold no " << kind;
}

TEST(GameplayScene, EveryLevelRootExistsWithAGoalAndARoute) {
    hvtest::TestEngine t(buildGamePlayScene);
    GameManager* gm = t.scene().findObjectOfType<GameManager>();
    // Covers both kinds of level in one pass. Empty lists would pass here; their lengths of 15 and
    // 12 are held by TheControllerIsWiredToEveryField.
    for (auto* list : {&gm->level, &gm->parking_levels}) {
        for (hv::GameObject* root : *list) {
            // activeSelf is the root's own flag, so a freshly built scene must have every level
            // switched off, the first one included.
            EXPECT_FALSE(root->activeSelf()) << root->name() << " waits for its run";
            auto* info = root->getComponent<LevelInfo>();
            // The assertions follow the order of use: info is dereferenced for goal and route, and
            // each of those in turn, so each must be known to exist first.
            ASSERT_NE(info, nullptr) << root->name();
            ASSERT_NE(info->goal, nullptr) << root->name();
            // The component must be on the goal object itself; one on a child would not be found
            // by this call.
            EXPECT_NE(info->goal->getComponent<LevelComplete>(), nullptr) << root->name();
            ASSERT_NE(info->route, nullptr) << root->name();
            // Two points are the least that make a leg; a single point would give a route without
            // any length.
            EXPECT_GE(info->route->size(), 2u) << root->name();
        }
    }
    // Career levels 1 to 3 and parking level 1 are laid out.
    for (const char* path : {"level[0]/water[0]", "level[0]/cargoGround[0]", "level[1]/water[0]",
                             "level[2]/cargoGround[0]", "parking_levels[0]/hazards[0]"})
        EXPECT_NE(t.scene().find(path), nullptr) << path;
}

TEST(GameplayScene, EachPanelOperationHasItsButton) {
    hvtest::TestEngine t(buildGamePlayScene);
    // Full paths are needed because operations repeat: NextLevel and Replay each sit on several
    // panels. The first and last instruction, 0 and 14, stand for the fifteen.
    const char* buttons[] = {"cutbtn/cutscenoff",
                             "Canvas2/briefing/canvason",
                             "Tutorial_FreeMode/tutorial/canvason",
                             "instruction[0]/instructionfalse",
                             "instruction[14]/instructionfalse",
                             "Canvas1/Paused",
                             "Canvas1/hornplay",
                             "Canvas1/soundplay",
                             "Canvas1/startengineanim",
                             "Canvas1/musicplayer_on",
                             "music_/nextplay",
                             "music_/previusplay",
                             "music_/playmusic",
                             "music_/stopmusic",
                             "Canvas1/modeselection_on",
                             "mode_/day_sunny",
                             "mode_/day_rain",
                             "mode_/day_snow",
                             "mode_/night_normal",
                             "mode_/night_rain",
                             "mode_/night_snow",
                             "mode_/daymode_on",
                             "mode_/nightmode_on",
                             "gamePausedPanel/Resume",
                             "gamePausedPanel/Replay",
                             "gamePausedPanel/Home",
                             "gamePausedPanel/OtherGame1",
                             "gamePausedPanel/OtherGame2",
                             "gamePausedPanel/OtherGame3",
                             "gameOverPanel/Replay",
                             "gameOverPanel/Home",
                             "gameOverPanel/GUIManager/NextLevel",
                             "levelCompletePanel/NextLevel",
                             "levelCompletePanel/Reward_Double_Coins",
                             "levelCompletePanel/Replay",
                             "rewardAchievedPanel/NextLevel",
                             "euroTruck_Upgrade_Panel/NextLevel8",
                             "nightModePanel/OnClick_DayMode",
                             "nightModePanel/OnClick_NightMode",
                             "nightModePanel/Skip_Night_Mode",
                             "NightModeWarningDlg/RewardNightMode",
                             "achievedNightMode/OnClick_NightMode"};
    // Stops at the first path that is missing or has no Button, since the next line would
    // dereference null. No button is pressed here.
    for (const char* path : buttons) {
        hv::GameObject* o = t.scene().find(path);
        ASSERT_NE(o, nullptr) << path;
        auto* b = o->getComponent<hv::Button>();
        ASSERT_NE(b, nullptr) << path;
        // Exactly one: with no listener a press does nothing, and with two it would run two
        // handlers.
        EXPECT_EQ(b->listenerCount(), 1u) << path;
    }
}

}  // namespace
