/*
 * Runs the game without a window and plays it by code, so that a benchmark can time frames and
 * loads of a real level. A run goes from the selection in Prefs through loading "GamePlay" to
 * beginDriving(), which finds the truck and the route. steer() relies on those two and does
 * nothing until they are there; each scene load drops them again. setTraffic() also advances the
 * game while it adds cars, so it belongs before the measured frames.
 */
#include "bench/GameplayRig.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/packages/Route.h"
#include "platform/packages/RouteFollower.h"
#include "platform/physics/Collider.h"
#include "platform/store/Prefs.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager.h"
#include "play/LevelInfo.h"
#include "play/Progression.h"
#include "scenes/SceneList.h"
#include "world/Traffic2.h"
#include "world/TrafficDetector.h"
#include "world/TrafficGenerator.h"

namespace {

constexpr const char* kTrafficTag = "Traffic Car";

std::filesystem::path scratchDir() {
    // mkdtemp() writes the unique name over the X's in place and creates the folder, so it needs a
    // writable string, and that same string is the path returned.
    std::string pattern = (std::filesystem::temp_directory_path() / "haulvarn-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch data folder");
    return pattern;
}

// Seconds a generator's cars take from their spawn to the detector that
// removes them: the span over which extra cars are fed in evenly.
float loopSeconds(const TrafficGenerator& g, const hv::Scene& scene) {
    const auto* car = g.trafficCar;
    const auto* follower = car ? car->getComponent<hv::RouteFollower>() : nullptr;
    float speed = follower && follower->speed > 0 ? follower->speed : 8.f;
    // Zero stands for "no detector found yet"; after that the nearest one wins, in a straight line
    // from the generator. With detectors 240 m and 400 m away and a car at 8 m/s the result is 240
    // / 8 = 30 s.
    float metres = 0;
    hv::Vec3 from = g.transform().position();
    for (auto* d : scene.findObjectsOfType<TrafficDetector>()) {
        float m = hv::Vec3::distance(from, d->transform().position());
        metres = metres == 0 ? m : std::min(metres, m);
    }
    return metres > 0 ? metres / speed : 30.f;
}

}  // namespace

// The scratch folder is made first, as the engine's data folder, and the scenes are registered
// before anything can load them by name.
GameplayRig::GameplayRig() : m_dir(scratchDir()) {
    hv::Log::setEcho(false);
    hv::Engine::Options o;
    o.headless = true;
    o.dataDir = m_dir;
    m_engine = std::make_unique<hv::Engine>(o);
    registerScenes(m_engine->scenes());
}

GameplayRig::~GameplayRig() {
    // The engine goes before its data folder does, so that nothing in the folder is still in use.
    // The error_code form of remove_all() reports failure without throwing, which a destructor
    // must not do.
    m_engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

hv::Scene& GameplayRig::scene() {
    if (!m_engine->scene()) throw std::logic_error("GameplayRig: no scene loaded");
    return *m_engine->scene();
}

void GameplayRig::startCareer(int level) {
    chooseCareer(level);
    loadGamePlay();
}

void GameplayRig::chooseCareer(int level) {
    auto& prefs = m_engine->prefs();
    RunSelection run = Progression::shipped().run(RunMode::Career, level);
    // Day is forced whatever the level's own selection says, and the selection must be in Prefs
    // before "GamePlay" is loaded.
    run.light = DayNight::Day;
    run.store(prefs);
}

void GameplayRig::loadGamePlay() {
    m_engine->scenes().load("GamePlay");
    m_engine->runFrames(2);  // the switch, then the scene's first frame
    // These belong to the scene just left. Until beginDriving() finds the new ones, a null truck
    // makes steer() return at once.
    m_truck = nullptr;
    m_route.clear();
    m_waypoint = 0;
}

void GameplayRig::loadMenu() {
    m_engine->scenes().load("MainMenu");
    m_engine->runFrames(2);
    m_truck = nullptr;
    m_route.clear();
    m_waypoint = 0;
}

void GameplayRig::beginDriving() {
    GameManager* gm = GameManager::gm;
    if (!gm) throw std::logic_error("GameplayRig: no GameManager in the scene");
    gm->cutscenoff();
    gm->canvason();
    m_truck = hv::VehicleController::findPlayer(scene());
    LevelInfo* level = gm->currentLevel();
    if (level && level->route) m_route = level->route->points();
    // Into the instruction zone, which stops the truck and shows the
    // level's panel; going on from the panel releases it for good.
    hv::GameObject* panel =
        gm->n >= 1 && gm->n <= int(gm->instruction.size()) ? gm->instruction[gm->n - 1] : nullptr;
    // Creeps along the route at 2.5 m/s until the panel shows, for at most 60 x 30 = 1,800 frames
    // (30 s). With no panel for this level the loop is skipped, and after the time limit the run
    // goes on regardless.
    for (int f = 0; f < 60 * 30 && panel && !panel->activeInHierarchy(); ++f) {
        steer(2.5f);
        m_engine->runFrames(1);
    }
    // steer() leaves its last throttle and steering held, so they are let go before play
    // continues.
    if (m_truck) m_truck->releaseInput();
    gm->instructionfalse();
    m_engine->runFrames(60);
}

int GameplayRig::trafficCount() const {
    hv::Scene* s = m_engine->scene();
    return s ? int(s->findAllWithTag(kTrafficTag).size()) : 0;
}

int GameplayRig::setTraffic(int count) {
    hv::Scene& s = scene();
    if (count == 0) {
        for (auto* t : s.findObjectsOfType<Traffic2>()) s.destroy(t);  // its 60-s car too
        for (auto* car : s.findAllWithTag(kTrafficTag)) s.destroy(car);
        m_engine->runFrames(1);
        return trafficCount();
    }
    std::vector<TrafficGenerator*> generators;
    for (auto* g : s.findObjectsOfType<TrafficGenerator>())
        if (g->trafficCar) generators.push_back(g);
    // A count above zero only adds cars: asking for 20 when 25 are on the road leaves 25, and the
    // caller gets that number back.
    int missing = count - trafficCount();
    if (generators.empty() || missing <= 0) return trafficCount();

    float span = 0;
    // The slowest loop sets the span, so the feeding lasts long enough for every generator's road.
    for (auto* g : generators) span = std::max(span, loopSeconds(*g, s));
    int frames = std::max(1, int(span * 60.f));
    auto* truck = m_truck;
    if (truck) truck->holdInput({0, 0, 1, true});
    // One car every `frames / missing` frames, generators in turn.
    int added = 0;
    for (int f = 0; f < frames; ++f) {
        // Car number `added` is due at frame added x frames / missing, kept in whole numbers by
        // multiplying out. With 1,800 frames and 60 missing cars, one comes at frames 0, 30, 60
        // and so on.
        while (added < missing && added * frames <= f * missing) {
            generators[std::size_t(added) % generators.size()]->Generate_Traffic();
            ++added;
        }
        m_engine->runFrames(1);
    }
    if (truck) truck->releaseInput();
    // Counted afresh, since the number in the scene may differ from the number generated.
    return trafficCount();
}

void GameplayRig::steer(float speed) {
    hv::VehicleController* truck = m_truck;
    const std::vector<hv::Vec3>& points = m_route;
    if (!truck || points.empty()) return;

    hv::Transform& t = truck->transform();
    hv::Vec3 at = t.position(), ahead = t.forward();
    // On to the next waypoint once near this one or past it.
    while (m_waypoint + 1 < points.size()) {
        hv::Vec3 to = points[m_waypoint] - at;
        to.y = 0;
        // Stays with a waypoint that is over 8 m away and still in front. A dot product of zero or
        // less means it is beside or behind the truck, so a missed point is skipped and the truck
        // does not turn back for it. The last waypoint is kept as the target.
        if (to.length() > 8.f && hv::Vec3::dot(to, ahead) > 0) break;
        ++m_waypoint;
    }
    hv::Vec3 to = points[m_waypoint] - at;
    to.y = 0;
    ahead.y = 0;
    // With both directions flat and of unit length, this is the sine of the angle between them,
    // signed by side. Doubling it gives full steering from 30 degrees off: sin 30 = 0.5, times 2
    // is 1.
    float side = hv::Vec3::cross(ahead.normalized(), to.normalized()).y;
    float steer = std::clamp(side * 2.f, -1.f, 1.f);
    // Proportional to the missing speed: asked for 8 m/s and doing 7, the throttle is 0.3; at 6 or
    // less it reaches its limit of 0.6.
    float throttle = std::clamp((speed - truck->forwardSpeed()) * 0.3f, -0.5f, 0.6f);
    truck->holdInput({throttle, steer});
}

bool GameplayRig::playing() const {
    hv::Scene* s = m_engine->scene();
    return s && s->name() == "GamePlay" && hv::Time::timeScale() > 0;
}

int GameplayRig::busiestCareerLevel() {
    static const int busiest = [] {
        GameplayRig rig;
        int best = 1;
        std::size_t most = 0;
        // One rig serves the whole search, each level load replacing the one before. The strict
        // comparison keeps the lower level number on a tie.
        for (int level = 1; level <= GameManager::kLevels; ++level) {
            rig.startCareer(level);
            rig.beginDriving();
            std::size_t n = rig.scene().findObjectsOfType<hv::Collider>().size();
            if (n > most) most = n, best = level;
        }
        return best;
    }();
    return busiest;
}
