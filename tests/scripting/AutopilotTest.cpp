// The autopilot in the real gameplay scene: it plays a level from the
// cut-scene to the level-complete panel through the buttons and the driving
// input, keeps to the route and to speeds the cargo stands, uses a pump or
// the dry-tank offer when the fuel asks for it, and reports a failed run
// with its cause.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/packages/Route.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager.h"
#include "play/LevelInfo.h"
#include "scenes/GamePlayScene.h"
#include "scripting/Autopilot.h"
#include "scripting/RouteTracker.h"
#include "scripting/RunWatch.h"
#include "world/Fuel.h"
#include "world/pumpscript.h"

namespace {

constexpr float kG = 9.81f;
using Phase = Autopilot::Phase;

struct Selection {
    int mode = 3;
    int level = 1;
    int coins = 0;
};

hvtest::TestEngine gameplay(Selection s) {
    return hvtest::TestEngine([s](hv::Scene& scene) {
        auto* p = hv::Prefs::instance();
        p->SetInt("mode", s.mode);
        p->SetInt("StartTruckLevel", s.level);
        p->SetInt("TruckNo", 1);
        p->SetInt("daynight", 1);
        if (s.coins) p->SetInt("Coins", s.coins);
        buildGamePlayScene(scene);
    });
}

// Runs frames until the bot has finished, calling `each` after every frame.
Autopilot& play(hvtest::TestEngine& t, float seconds, const std::function<void(Autopilot&)>& each = {}) {
    t.frames(1);  // the controller's first frame
    Autopilot& bot = Autopilot::attach(t.scene());
    int frames = int(seconds / t.engine().fixedFrameTime());
    for (int i = 0; i < frames && !bot.finished(); ++i) {
        t.frames(1);
        if (each) each(bot);
    }
    return bot;
}

hv::Image& gauge() { return *Fuel::fl->fuel; }

TEST(Autopilot, PlaysLevelTwoFromTheCutSceneToTheGoalOnTheRouteAndGentlyEnough) {
    auto t = gameplay({3, 2});
    hv::VehicleController* truck = nullptr;
    RouteTracker route;
    float offRoute = 0, peakLateral = 0, topSpeed = 0;
    hv::Vec3 lastForward;
    std::size_t cargoAtStart = 0;
    Autopilot& bot = play(t, 200, [&](Autopilot& b) {
        if (b.phase() != Phase::Driving) return;
        if (!truck) {
            truck = hv::VehicleController::findPlayer(t.scene());
            route = RouteTracker(GameManager::gm->currentLevel()->route->points());
            cargoAtStart = t.scene().findAllWithTag("cargo").size();
        }
        hv::Vec3 pos = truck->transform().position();
        offRoute = std::max(offRoute, route.distanceFrom(pos));
        // Sideways acceleration from the heading's rate of turn.
        hv::Vec3 f = truck->transform().forward();
        if (lastForward.lengthSquared() > 0) {
            float yawRate = std::atan2(hv::Vec3::cross(lastForward, f).y, hv::Vec3::dot(lastForward, f)) /
                            t.engine().fixedFrameTime();
            peakLateral = std::max(peakLateral, std::abs(yawRate * truck->forwardSpeed()));
        }
        lastForward = f;
        topSpeed = std::max(topSpeed, truck->forwardSpeed());
    });
    ASSERT_EQ(bot.phase(), Phase::Completed) << bot.outcome();
    EXPECT_TRUE(t.scene().find("levelCompletePanel")->activeInHierarchy());
    EXPECT_EQ(hv::Prefs::instance()->GetInt("TruckLevelCompleted"), 3);
    EXPECT_EQ(hv::Prefs::instance()->GetInt("Coins"), 250);
    EXPECT_FALSE(RunWatch::cargoLost(t.scene()));
    EXPECT_GT(cargoAtStart, 0u) << "level 2 carries cargo set 1";
    EXPECT_EQ(t.scene().findAllWithTag("cargo").size(), cargoAtStart);
    // The bend and the drop point are taken on the road, below the cruise
    // cap and far below the 0.55 g at which cargo slides.
    EXPECT_LT(offRoute, 2.5f);
    EXPECT_LT(topSpeed, bot.limits.cruise + 0.5f);
    EXPECT_LT(peakLateral / kG, 0.3f);
    EXPECT_EQ(*bot.distanceToGoal(), 0);
    ASSERT_TRUE(bot.goalReachedAt());
    EXPECT_LT(*bot.goalReachedAt(), 90.f) << "262 m at up to 40 km/h, with the stops";
}

TEST(Autopilot, ParksFullyInTheTightestBayWithoutTouchingACone) {
    auto t = hvtest::TestEngine([](hv::Scene& scene) {
        auto* p = hv::Prefs::instance();
        p->SetInt("mode", 4);
        p->SetInt("parking", 12);
        p->SetInt("TruckNo", 1);
        p->SetInt("daynight", 1);
        buildGamePlayScene(scene);
    });
    Autopilot& bot = play(t, 200);
    ASSERT_EQ(bot.phase(), Phase::Completed) << bot.outcome();
    EXPECT_EQ(hv::Prefs::instance()->GetInt("parkingunlock", 0), 0) << "parking 12 is the last";
    // A 7 m truck in an 8.5 m bay: all of it inside, the middle on the centre.
    LevelInfo* level = GameManager::gm->currentLevel();
    hv::Vec3 at =
        level->goal->transform().inverseTransformPoint(GameManager::gm->finalJeep->transform().position());
    EXPECT_LT(std::abs(at.x), 0.5f);
    EXPECT_LT(std::abs(at.z), 0.75f);
}

TEST(Autopilot, ADryTankIsRefilledForCoinsOrEndsTheRun) {
    struct Case {
        int coins;
        Phase phase;
        const char* outcome;
        int coinsAfter;
    };
    for (const Case& c :
         {Case{100, Phase::Completed, "completed", 250}, Case{99, Phase::Failed, "ran out of fuel", 99}}) {
        auto t = gameplay({3, 1, c.coins});
        bool drained = false;
        Autopilot& bot = play(t, 150, [&](Autopilot& b) {
            // Dry two seconds after driving starts, long before the pump.
            if (!drained && b.phase() == Phase::Driving) {
                gauge().setFillAmount(0.01f);
                drained = true;
            }
        });
        EXPECT_TRUE(drained);
        EXPECT_EQ(bot.phase(), c.phase) << c.coins;
        EXPECT_EQ(bot.outcome(), c.outcome) << c.coins;
        EXPECT_EQ(hv::Prefs::instance()->GetInt("Coins", 0), c.coinsAfter) << c.coins;
    }
}

TEST(Autopilot, TurnsInAtAPumpWhenTheTankWouldNotLastAndPays) {
    auto t = gameplay({3, 1, 200});
    bool lowered = false, filledAtPump = false;
    float last = 1;
    Autopilot& bot = play(t, 150, [&](Autopilot& b) {
        if (!lowered && b.phase() == Phase::Driving) {
            // 145 m to go at about 8 m/s drains 0.09: not enough left.
            gauge().setFillAmount(0.07f);
            lowered = true;
        }
        // The tank jumps to full while the truck stands in the pump's box.
        float now = RunWatch::fuel().value_or(0);
        if (lowered && now > last + 0.5f) {
            hv::Vec3 at = GameManager::gm->finalJeep->transform().position();
            for (pumpscript* p : t.scene().findObjectsOfType<pumpscript>()) {
                hv::Vec3 local = p->transform().inverseTransformPoint(at);
                if (std::abs(local.x) < 3 && std::abs(local.z) < 4.5f) filledAtPump = true;
            }
        }
        last = now;
    });
    ASSERT_EQ(bot.phase(), Phase::Completed) << bot.outcome();
    EXPECT_TRUE(filledAtPump);
    EXPECT_EQ(hv::Prefs::instance()->GetInt("Coins"), 200 - 100 + 250);
    EXPECT_GT(*bot.fuelAtGoal(), 0.85f);
}

TEST(Autopilot, WaitsBehindATrafficCarInTheWayThenDrivesOn) {
    auto t = gameplay({3, 1});
    hv::GameObject* car = nullptr;
    float held = 0;
    Autopilot& bot = play(t, 120, [&](Autopilot& b) {
        if (!car && b.phase() == Phase::Driving) {
            // A car standing on the road 100 m in.
            car = &t.scene().createObject("stalled");
            car->setTag("Traffic Car");
            car->transform().setPosition({0, 0, 100});
        }
        hv::Vec3 at = GameManager::gm->finalJeep->transform().position();
        if (car && std::abs(hv::VehicleController::findPlayer(t.scene())->forwardSpeed()) < 0.05f &&
            at.z > 50)
            held += t.engine().fixedFrameTime();
        // Once the truck has waited 10 s, the car drives off.
        if (car && held > 10 && car->activeInHierarchy()) {
            EXPECT_LT(at.z, 100 - 3.5f - 2.f) << "stopped with room in front of the cab";
            car->setActive(false);
        }
    });
    EXPECT_GT(held, 10.f);
    EXPECT_EQ(bot.phase(), Phase::Completed) << bot.outcome();
}

TEST(Autopilot, ReportsWhatEndedAFailedRun) {
    auto t = gameplay({3, 1});
    bool pushed = false;
    Autopilot& bot = play(t, 60, [&](Autopilot& b) {
        if (!pushed && b.phase() == Phase::Driving) {
            // Into the pond beside the road.
            hv::PhysicsWorld::teleport(*GameManager::gm->finalJeep, {15, 1, 90});
            pushed = true;
        }
    });
    EXPECT_EQ(bot.phase(), Phase::Failed);
    EXPECT_EQ(bot.outcome(), "fell into the water");
    EXPECT_TRUE(t.scene().find("gameOverPanel")->activeInHierarchy());
}

TEST(Autopilot, DrivesTheFirstRoadAsATourInFreeMode) {
    auto t = gameplay({1, 1});
    Autopilot& bot = play(t, 120);
    ASSERT_EQ(bot.phase(), Phase::Completed) << bot.outcome();
    EXPECT_FALSE(t.scene().find("levelCompletePanel")->activeInHierarchy()) << "free mode has no goal";
    EXPECT_EQ(hv::Prefs::instance()->GetInt("Coins", 0), 0);
    auto points = GameManager::gm->level[0]->getComponent<LevelInfo>()->route->points();
    hv::Vec3 at = hv::VehicleController::findPlayer(t.scene())->transform().position();
    EXPECT_LT(hv::Vec3::distance({at.x, 0, at.z}, {points.back().x, 0, points.back().z}), 8.f)
        << "stopped at the end of the road";
}

}  // namespace
