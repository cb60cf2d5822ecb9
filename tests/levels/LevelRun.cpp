/*
 * Builds the gameplay scene for one chosen level and either lets the autopilot play it or sets the
 * truck down for a test to drive. The constructor stores the selection before the scene is built
 * from it, and both ways of playing start with one frame that sets the run up. During an autopilot
 * run the frames are stepped one at a time while the worst fuel, the closest approach to a failure
 * volume and the state of the cargo gather in an Outcome. Result panels are read by their
 * visibility in the scene.
 */
#include "LevelRun.h"

#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/TruckBuilds.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager.h"
#include "play/GameOverCargo.h"
#include "play/GameOverWater.h"
#include "play/LevelInfo.h"
#include "play/PrefKeys.h"
#include "play/Progression.h"
#include "play/Timer.h"
#include "play/parkingdead.h"
#include "scenes/GamePlayScene.h"
#include "scripting/Autopilot.h"
#include "scripting/RunWatch.h"

namespace levels {

namespace {

// A null object counts as hidden, and so does an active one under an inactive parent.
bool shown(const hv::GameObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

std::string Selection::name() const {
    const char* m = mode == RunMode::Career ? "career" : mode == RunMode::TimeTrial ? "timetrial" : "parking";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s_%02d", m, level);
    return buf;
}

int Selection::truckNo() const { return truck ? truck : Progression::shipped().truckFor(mode, level); }

// Starts from the shipped run for this mode and level, then overrides the truck and fixes
// daylight, so the light is the same in every run.
RunSelection Selection::stored() const {
    RunSelection run = Progression::shipped().run(mode, level);
    run.truck = truckNo();
    run.light = DayNight::Day;
    if (mode == RunMode::Parking) run.level = 1;  // career level 1 played before
    return run;
}

// The selection, coins and progress go into the store before buildGamePlayScene, in the same
// callback. Progress is set to the level itself, so a completed level 4 shows up as a stored 5.
LevelRun::LevelRun(Selection s) : m_sel(s) {
    m_t = std::make_unique<hvtest::TestEngine>([s](hv::Scene& scene) {
        auto* p = hv::Prefs::instance();
        s.stored().store(*p);
        p->SetInt(keys::kCoins, s.coins);
        p->SetInt(Progression::progressKey(s.mode), s.level);
        buildGamePlayScene(scene);
    });
}

LevelRun::~LevelRun() = default;

GameManager& LevelRun::gm() { return *scene().findObjectOfType<GameManager>(); }

// Levels count from 1 and the lists from 0, so level 4 is entry 3. Career and time trial share one
// list, parking has its own, and at() throws for a level outside it.
LevelInfo& LevelRun::level() {
    GameManager& g = gm();
    hv::GameObject* root = m_sel.mode == RunMode::Parking ? g.parking_levels.at(std::size_t(m_sel.level - 1))
                                                          : g.level.at(std::size_t(m_sel.level - 1));
    return *root->getComponent<LevelInfo>();
}

hv::VehicleController& LevelRun::truck() { return *hv::VehicleController::findPlayer(scene()); }

std::vector<hv::GameObject*> LevelRun::cargoPieces() {
    std::vector<hv::GameObject*> out;
    // Tagged pieces that are inactive, or sit under an inactive set, are left out.
    for (hv::GameObject* o : scene().findAllWithTag("cargo"))
        if (o->activeInHierarchy()) out.push_back(o);
    return out;
}

// The piece's position is taken into the truck's own frame, so the test holds however the truck is
// turned or tilted. Only that one point counts, with some slack: on a bed 2.4 m wide it may lie up
// to 1.5 m from the middle line.
bool LevelRun::onTruck(const hv::GameObject& piece) {
    const hv::TruckBuild& b = hv::TruckBuilds::shared().get(m_sel.truckNo());
    hv::Vec3 local = truck().transform().inverseTransformPoint(piece.transform().position());
    return local.y > b.bedHeight - 0.4f && std::abs(local.x) < b.width * 0.5f + 0.3f &&
           std::abs(local.z) < b.length * 0.5f + 0.3f;
}

// A volume without a box collider yields 1e9, which reads as very far away. Otherwise points along
// the truck's four edges are measured against the box and the smallest distance wins.
float LevelRun::clearanceTo(const hv::GameObject& volume) {
    auto* box = volume.getComponent<hv::BoxCollider>();
    if (!box) return 1e9f;
    const hv::TruckBuild& b = hv::TruckBuilds::shared().get(m_sel.truckNo());
    const hv::Transform& t = truck().transform();
    hv::Vec3 half = box->size() * 0.5f;
    float best = 1e9f;
    // Points around the truck's outline, every half metre.
    const float hw = b.width * 0.5f, hl = b.length * 0.5f;
    auto at = [&](float x, float z) {
        hv::Vec3 p = t.transformPoint({x, 0.5f, z});
        hv::Vec3 local = volume.transform().inverseTransformPoint(p) - box->center();
        // Inside the box's extent an axis adds nothing. With half.x 3, a point at local x 5 and z
        // within the box is 2 away; height plays no part.
        float dx = std::max(0.f, std::abs(local.x) - half.x), dz = std::max(0.f, std::abs(local.z) - half.z);
        best = std::min(best, std::sqrt(dx * dx + dz * dz));
    };
    // The small margin keeps the last point if rounding pushes the sum just past hl. A truck 6 m
    // long gets 13 points on each side.
    for (float z = -hl; z <= hl + 1e-3f; z += 0.5f) {
        at(-hw, z);
        at(hw, z);
    }
    for (float x = -hw; x <= hw + 1e-3f; x += 0.5f) {
        at(x, -hl);
        at(x, hl);
    }
    return best;
}

Outcome LevelRun::autoplay(float maxSeconds) {
    Outcome o;
    m_t->frames(1);  // the controller's first frame: the run is set up
    Autopilot& bot = Autopilot::attach(scene());
    // Stays null outside the time trial, which leaves both countdown values of the outcome empty.
    Timer* timer = nullptr;
    if (m_sel.mode == RunMode::TimeTrial)
        timer = gm().timerr.at(std::size_t(m_sel.level - 1))->getComponent<Timer>();
    hv::GameObject* offer = scene().find("refillFuel");
    const float dt = m_t->engine().fixedFrameTime();
    // The gauge every frame; what needs a search of the scene a few times a
    // second (a touch of the ground stays recorded; the offer only shows
    // with the gauge at 0).
    int frame = 0;
    std::vector<hv::GameObject*> volumes;
    // The volumes are searched for once and then reused, as long as at least one was found. Each
    // call can only lower the recorded clearance, and the path of the closest volume is kept with
    // it.
    auto near = [&] {
        if (volumes.empty()) {
            for (auto* w : scene().findObjectsOfType<GameOverWater>()) volumes.push_back(&w->gameObject());
            for (auto* h : scene().findObjectsOfType<parkingdead>()) volumes.push_back(&h->gameObject());
        }
        hv::Vec3 at = truck().transform().position();
        for (hv::GameObject* v : volumes) {
            hv::Vec3 d = v->transform().position() - at;
            if (d.x * d.x + d.z * d.z > 120.f * 120.f) continue;  // water boxes are long
            float c = clearanceTo(*v);
            if (!o.clearance || c < *o.clearance) {
                o.clearance = c;
                o.closestVolume = v->path();
            }
        }
    };
    // Keeps the highest piece count seen, because the cargo appears only after driving starts and
    // a later, lower count must not replace it.
    auto sample = [&] {
        o.cargoLoaded = std::max(o.cargoLoaded, int(cargoPieces().size()));
        for (GameOverCargo* g : scene().findObjectsOfType<GameOverCargo>())
            o.cargoTouchedGround = o.cargoTouchedGround || g->n == 1;
    };
    // Ends when the autopilot is done or the game time is used up; in the second case finished
    // stays false and phase tells where it was.
    for (float t = 0; t < maxSeconds && !bot.finished(); t += dt, ++frame) {
        m_t->frames(1);
        if (auto f = RunWatch::fuel()) o.minFuel = std::min(o.minFuel, *f);
        o.refillOffered = o.refillOffered || shown(offer);
        if (frame % 20 == 0) sample();
        bool driving = bot.phase() == Autopilot::Phase::Driving || bot.phase() == Autopilot::Phase::Arriving;
        if (driving && frame % 3 == 0) near();
        // Taken once, on the first frame that sees the goal reached; countdownLeft is read only
        // after the loop.
        if (bot.goalReachedAt() && !o.countdownAtGoal && timer) o.countdownAtGoal = timer->timeLeft;
    }
    // The loop may stop between two samples, so a last one catches cargo that touched the ground
    // in the final frames.
    sample();
    o.finished = bot.finished();
    o.phase = Autopilot::toString(bot.phase());
    o.outcome = bot.outcome();
    o.completePanel = shown(gm().levelCompletePanel);
    o.gameOverPanel = shown(gm().gameOverPanel);
    o.routeLength = bot.routeLength();
    o.goalAt = bot.goalReachedAt();
    o.fuelAtGoal = bot.fuelAtGoal();
    if (timer) o.countdownLeft = timer->timeLeft;
    for (hv::GameObject* piece : cargoPieces()) o.cargoOnTruck += onTruck(*piece) ? 1 : 0;
    o.coins = RunWatch::coins();
    return o;
}

// The order matters: the truck must stand at its new place before instructionfalse starts the
// driving, since the cargo is loaded where the truck is then. Parking runs skip the opening calls
// and that button.
void LevelRun::startDrivingAt(hv::Vec3 position, float yaw) {
    m_t->frames(1);
    GameManager& g = gm();
    if (m_sel.mode != RunMode::Parking) {
        g.cutscenoff();
        g.canvason();
    }
    hv::PhysicsWorld::teleport(truck().gameObject(), position, hv::Quat::euler(0, yaw, 0));
    m_t->frames(2);
    if (m_sel.mode != RunMode::Parking) g.instructionfalse();
    m_t->seconds(1.5f);  // the cargo comes half a second after the start and settles
}

bool LevelRun::gameOverShown() { return shown(gm().gameOverPanel); }

// The input is held until released, so the release after the loop runs whether the time is up or a
// result panel ended the drive early.
void LevelRun::drive(float throttle, float steer, float seconds) {
    hv::DrivingInput in;
    in.throttle = throttle;
    in.steer = steer;
    truck().holdInput(in);
    const float dt = m_t->engine().fixedFrameTime();
    for (float t = 0; t < seconds && !gameOverShown() && !shown(gm().levelCompletePanel); t += dt)
        m_t->frames(1);
    truck().releaseInput();
}

}  // namespace levels
