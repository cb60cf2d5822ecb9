// Fuzzes the gameplay scene's data loaders: a level layout, the cargo sets
// and the scene configuration are JSON files that a modder or a bad copy can
// break. Each loader must return either a record that passed its checks (so
// the scene builders can index its vectors safely) or exactly its built-in
// fallback, with one error line naming the file.
//
// The input is written to one file and read by all three loaders: most
// mutations of one kind of file are interesting to the others' readers too.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"
#include "scenes/gameplay/GameplayData.h"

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
            FUZZ_CHECK(point(p.position) && positiveSize(p.size) && p.mass > 0, "a bad cargo piece");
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = fuzz::scratchDir("level");
    static const fs::path missing = dir / "missing.json";
    // The built-in values, as a file that does not exist yields them.
    static const std::string kLevel = hv::JsonUtility::toJson(gd::loadLevel(missing));
    static const std::string kCargo = hv::JsonUtility::toJson(gd::loadCargo(missing));
    static const std::string kScene = hv::JsonUtility::toJson(gd::loadSceneConfig(missing));

    const fs::path file = dir / "level_07.json";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out) fuzz::broken("cannot write the fuzz input file", file.string());
    }

    std::string error;
    auto logFrom = hv::Log::nextSeq();
    auto level = gd::loadLevel(file, &error);
    checkOutcome(level, kLevel, error, file, logFrom);
    checkLevel(level);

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
