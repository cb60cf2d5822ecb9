// Career level 1 of the real gameplay scene, played headless from its start
// pose to the goal through the truck's driving input, as a player would.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager.h"
#include "play/GameOverCargo.h"
#include "play/LevelComplete.h"
#include "play/LevelInfo.h"
#include "scenes/GamePlayScene.h"
#include "world/initialscript.h"

namespace {

TEST(GameplayCareerLevelOne, DrivenFromTheStartToTheGoalItCompletesWithItsCargo) {
    hvtest::TestEngine t([](hv::Scene& s) {
        auto* p = hv::Prefs::instance();
        p->SetInt("mode", 3);
        p->SetInt("StartTruckLevel", 1);
        p->SetInt("TruckNo", 1);
        p->SetInt("daynight", 1);
        buildGamePlayScene(s);
    });
    t.frames(1);
    GameManager* gm = GameManager::gm;
    ASSERT_NE(gm, nullptr);
    gm->cutscenoff();
    gm->canvason();
    auto* truck = hv::VehicleController::findPlayer(t.scene());
    ASSERT_NE(truck, nullptr);

    // Into the instruction zone, which stops the truck and shows the panel.
    hv::DrivingInput start;
    start.throttle = 0.5f;
    truck->holdInput(start);
    t.seconds(7);
    ASSERT_TRUE(t.scene().find("instruction[0]")->activeInHierarchy());
    ASSERT_EQ(initialscript::initials,
              t.scene().find("greenmark[0]/initialscript")->getComponent<initialscript>());
    gm->instructionfalse();  // the panel's button
    EXPECT_FALSE(t.scene().find("greenmark[0]/initialscript")->activeInHierarchy());
    t.seconds(1);
    ASSERT_EQ(t.scene().findAllWithTag("cargo").size(), 4u);
    LevelInfo* level = gm->currentLevel();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->goal, t.scene().find("level[0]/goal"));
    // Gently up to 35 km/h, hold it, brake into the goal.
    struct Leg {
        float throttle, seconds;
    } legs[] = {{0.5f, 11}, {0.1f, 10}, {-0.4f, 3}};
    for (const Leg& leg : legs) {
        hv::DrivingInput in;
        in.throttle = leg.throttle;
        truck->holdInput(in);
        t.seconds(leg.seconds);
    }
    truck->releaseInput();
    auto* goal = level->goal->getComponent<LevelComplete>();
    EXPECT_EQ(goal->p, 1) << "the truck reached the goal";
    t.seconds(5.5f);
    EXPECT_TRUE(t.scene().find("levelCompletePanel")->activeInHierarchy());
    EXPECT_EQ(hv::Prefs::instance()->GetInt("TruckLevelCompleted"), 2);
    EXPECT_EQ(hv::Prefs::instance()->GetInt("Coins"), 250);
    EXPECT_EQ(t.scene().findObjectOfType<GameOverCargo>()->n, 0) << "no cargo was lost";
    EXPECT_EQ(hv::Time::timeScale(), 0);
}

}  // namespace
