// Fuzzes the gameplay scene's data loaders: a level layout, the cargo sets
// and the scene configuration are JSON files that a modder or a bad copy can
// break. Each loader must return either a record that passed its checks (so
// the scene builders can index its vectors safely) or exactly its built-in
// fallback, with one error line naming the file.
//
// The input is written to one file and read by all three loaders: most
// mutations of one kind of file are interesting to the others' readers too.
// A level the loader accepts is then played: the gameplay scene is built
// with it as career level 7 (through a copy of the assets in which only
// that file differs) and the autopilot drives it for a few seconds, so that
// what the builders, the physics and the route tracker make of any
// accepted level is exercised too.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/store/Prefs.h"
#include "play/GameManager.h"
#include "play/RunSelection.h"
#include "scenes/GamePlayScene.h"
#include "scenes/gameplay/GameplayData.h"
#include "scripting/Autopilot.h"

namespace fs = std::filesystem;
namespace gd = gameplaydata;

namespace {

bool point(const gd::Vec& v) {
    return v.size() == 3 && std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

bool positiveSize(const gd::Vec& v) { return point(v) && v[0] > 0 && v[1] > 0 && v[2] > 0; }

bool box(const gd::Box& b) { return point(b.position) && positiveSize(b.size) && std::isfinite(b.yaw); }

// What the builders rely on, restated from their use rather than from the
// loader's own checks.
void checkLevel(const gd::LevelLayout& l) {
    FUZZ_CHECK(point(l.spawn.position) && point(l.marker), "a level's spawn or marker is not a point");
    FUZZ_CHECK(box(l.goal), "a level's goal is not a box");
    FUZZ_CHECK(l.countdown > 0, "a level's countdown is not positive");
    for (const auto& p : l.route) FUZZ_CHECK(point(p), "a route waypoint is not a point");
    for (const auto& r : l.roads) FUZZ_CHECK(point(r.from) && point(r.to) && r.width > 0, "a bad road");
    for (const auto* list : {&l.water, &l.cargoGround, &l.hazards})
        for (const auto& b : *list) FUZZ_CHECK(box(b), "a bad volume");
    for (const auto& p : l.props) FUZZ_CHECK(point(p.position) && positiveSize(p.size), "a bad prop");
}

void checkCargo(const gd::CargoFile& c) {
    FUZZ_CHECK(c.sets.size() >= 4, "fewer than four cargo sets");
    for (const auto& s : c.sets) {
        FUZZ_CHECK(!s.pieces.empty(), "an empty cargo set");
        for (const auto& p : s.pieces)
            FUZZ_CHECK(point(p.position) && positiveSize(p.size) && p.mass > 0 && p.stakeHeight > 0,
                       "a bad cargo piece");
    }
}

void checkScene(const gd::SceneConfig& c) {
    FUZZ_CHECK(c.skies.size() == 6, "the scene has not six skies");
    FUZZ_CHECK(c.otherGameLinks.size() == 3, "the scene has not three store links");
    FUZZ_CHECK(c.fadeColor.size() == 3 || c.fadeColor.size() == 4, "a bad fade colour");
    FUZZ_CHECK(point(c.sunEuler), "a bad sun angle");
    FUZZ_CHECK(box(c.world.ground) && box(c.parkingWorld.ground), "a bad ground");
}

// A fallback is the loader's built-in value (`fallback`, as JSON), byte for byte.
template <class T>
void checkOutcome(const T& got, const std::string& fallback, const std::string& error, const fs::path& file,
                  std::uint64_t logFrom) {
    if (error.empty()) return;
    FUZZ_CHECK(hv::JsonUtility::toJson(got) == fallback,
               "a refused file did not give the built-in value: " + error);
    const std::string log = fuzz::logSince(logFrom);
    FUZZ_CHECK(log.find(file.string()) != std::string::npos && log.find(error) != std::string::npos,
               "no log line names the file and the fault: " + log);
}

constexpr int kLevel = 7;
constexpr int kDriveFrames = 240;  // 4 s of game time at the fixed frame time

// A folder that stands for the shipped assets (each entry a link to the real
// one) except levels/, a folder whose files link to the real levels; the
// fuzzed level replaces one of them. The game reads it through
// $HAULVARN_ASSETS.
fs::path mirrorAssets(const fs::path& dir) {
    const fs::path real = hv::Assets::root();
    const fs::path mirror = dir / "assets";
    fs::create_directories(mirror / "levels");
    for (const auto& e : fs::directory_iterator(real))
        if (e.path().filename() != "levels") fs::create_symlink(e.path(), mirror / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "levels"))
        fs::create_symlink(e.path(), mirror / "levels" / e.path().filename());
    setenv("HAULVARN_ASSETS", mirror.c_str(), 1);
    return mirror;
}

// Builds the gameplay scene around the level in the mirror and lets the
// autopilot drive it from the start of driving.
void playLevel() {
    hv::Engine::Options options;
    options.openStore = false;
    hv::Engine engine(options);
    RunSelection run;
    run.mode = RunMode::Career;
    run.level = kLevel;
    run.truck = 1;
    run.light = DayNight::Day;
    run.store(*hv::Prefs::instance());
    engine.scenes().registerScene("GamePlay", buildGamePlayScene);
    engine.scenes().load(0);
    engine.scenes().applyPendingLoad();
    engine.runFrames(1);
    // Straight past the opening, as its buttons lead on: the cut-scene, the
    // briefing and the instruction panel; then the autopilot drives.
    if (GameManager* gm = GameManager::gm) {
        gm->cutscenoff();
        gm->canvason();
        gm->instructionfalse();
    }
    Autopilot::attach(*engine.scene());
    engine.runFrames(kDriveFrames);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = fuzz::scratchDir("level");
    static const fs::path assets = mirrorAssets(dir);
    static const fs::path missing = dir / "missing.json";
    // The built-in values, as a file that does not exist yields them.
    static const std::string kLevelFallback = hv::JsonUtility::toJson(gd::loadLevel(missing));
    static const std::string kCargo = hv::JsonUtility::toJson(gd::loadCargo(missing));
    static const std::string kScene = hv::JsonUtility::toJson(gd::loadSceneConfig(missing));

    // The played level's file, replaced by the input (a link to the real
    // file until the first input).
    const fs::path file = gd::levelFile(false, kLevel);
    fs::remove(file);
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out) fuzz::broken("cannot write the fuzz input file", file.string());
    }

    std::string error;
    auto logFrom = hv::Log::nextSeq();
    auto level = gd::loadLevel(file, &error);
    checkOutcome(level, kLevelFallback, error, file, logFrom);
    checkLevel(level);
    if (error.empty()) playLevel();

    logFrom = hv::Log::nextSeq();
    auto cargo = gd::loadCargo(file, &error);
    checkOutcome(cargo, kCargo, error, file, logFrom);
    checkCargo(cargo);

    logFrom = hv::Log::nextSeq();
    auto scene = gd::loadSceneConfig(file, &error);
    checkOutcome(scene, kScene, error, file, logFrom);
    checkScene(scene);
    return 0;
}
