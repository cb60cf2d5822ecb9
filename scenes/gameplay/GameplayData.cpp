/*
 * Reads the scene, cargo and level files and refuses those whose values break the rules set here.
 * Each loader prepares a fallback record and passes it with a check to loadDataFile, which lays
 * the file's members over it. A check stops at the first fault and returns its text, and that one
 * fault discards the whole file in favour of the fallback. Lengths are tested before elements are
 * read by index, and that order must stay.
 */
#include "scenes/gameplay/GameplayData.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"
#include "scenes/gameplay/DataChecks.h"
#include "scenes/gameplay/DataFile.h"

namespace gameplaydata {

namespace fs = std::filesystem;

namespace {

using namespace datachecks;

constexpr float kMaxCountdown = 3600;   // s: the clock shows minutes and seconds
constexpr float kMaxCargoMass = 10000;  // kg a piece
constexpr std::size_t kMaxCargoSets = 32, kMaxCargoPieces = 64;

// Kinds are compared exactly, so a new kind of prop has to be added to this list first; until
// then, one such prop makes its whole level fall back.
std::string prop(const Prop& p, const std::string& where) {
    static const char* kinds[] = {"tree", "building", "fence", "cone", "barrier", "rock", "sign"};
    bool known = false;
    for (const char* k : kinds) known = known || p.kind == k;
    if (!known) return where + ".kind \"" + p.kind + "\" is not a known prop";
    if (auto e = point(p.position, where + ".position"); !e.empty()) return e;
    if (auto e = size(p.size, where + ".size"); !e.empty()) return e;
    return angle(p.yaw, where + ".yaw");
}

std::string world(const World& w, const std::string& where) {
    if (auto e = box(w.ground, where + ".ground"); !e.empty()) return e;
    if (!(w.bank.size() == 2 && w.bank[0] > 0 && w.bank[1] > 0))
        return where + ".bank must be a width and a height, both above 0";
    // The box check above has made sure of three numbers, so index 1, the height, exists. A ground
    // at height -0.5 and 1 thick has its top at 0, and the floor must then be below 0. The negated
    // comparison makes NaN fail too.
    if (!(w.floor < w.ground.position[1] + w.ground.size[1] * 0.5f))
        return where + ".floor must lie below the top of the ground";
    return {};
}

std::string sky(const SkyDef& s, const std::string& where) {
    // Names are spelled as in the file, so that a fault in the third sky's fog starts with
    // "skies[2].fog".
    const std::pair<const Vec*, const char*> colours[] = {
        {&s.top, "top"}, {&s.horizon, "horizon"},       {&s.bottom, "bottom"},         {&s.sun, "sun"},
        {&s.fog, "fog"}, {&s.cloudLight, "cloudLight"}, {&s.cloudShade, "cloudShade"}, {&s.moon, "moon"}};
    for (auto [v, name] : colours)
        if (auto e = colour(*v, where + "." + name); !e.empty()) return e;
    if (auto e = number(s.sunSize, 0, 1, where + ".sunSize"); !e.empty()) return e;
    if (auto e = number(s.clouds, 0, 1, where + ".clouds"); !e.empty()) return e;
    if (auto e = number(s.haze, 0, 0.05f, where + ".haze"); !e.empty()) return e;
    return number(s.stars, 0, 1, where + ".stars");
}

std::string checkScene(const SceneConfig& c) {
    if (c.otherGameLinks.size() != 3) return "otherGameLinks must list three addresses";
    if (auto e = colour(c.fadeColor, "fadeColor"); !e.empty()) return e;
    if (c.skies.size() != 6)
        return "skies must list six skies (day sunny, rain, snow; night clear, rain, snow)";
    if (auto e = each(c.skies, "skies", sky); !e.empty()) return e;
    if (auto e = sky(c.parkingSky, "parkingSky"); !e.empty()) return e;
    if (c.sunEuler.size() != 3) return "sunEuler must have 3 numbers";
    for (float a : c.sunEuler)
        if (auto e = angle(a, "sunEuler"); !e.empty()) return e;
    if (auto e = number(c.sunIntensity, 0, 100, "sunIntensity"); !e.empty()) return e;
    if (c.musicTracks != 3) return "musicTracks must be 3 (the generated tracks)";
    const std::pair<const Weather*, const char*> weathers[] = {{&c.rain, "rain"}, {&c.snow, "snow"}};
    for (auto [w, name] : weathers) {
        if (auto e = number(w->rate, 0, 100000, std::string(name) + ".rate"); !e.empty()) return e;
        if (auto e = size(w->area, std::string(name) + ".area", 1000); !e.empty()) return e;
    }
    if (auto e = world(c.world, "world"); !e.empty()) return e;
    return world(c.parkingWorld, "parkingWorld");
}

// Checks from the outside in: the number of sets (4 to 32), then each set's pieces (1 to 64), then
// the piece itself. The nested calls of each() build the path of a fault, as in
// "sets[1].pieces[0].mass".
std::string checkCargo(const CargoFile& f) {
    if (f.sets.size() < 4) return "sets must hold at least four cargo sets";
    auto piece = [](const CargoPiece& p, const std::string& at) {
        static const std::set<std::string> kinds = {"crate", "barrel", "bottle", "log", "pipe", "bunk"};
        if (!kinds.count(p.kind))
            return at + ".kind \"" + p.kind + "\" must be crate, barrel, bottle, log, pipe or bunk";
        if (auto e = above(p.stakeHeight, 0, 2, at + ".stakeHeight"); !e.empty()) return e;
        // Pieces stand on a truck's bed: a few metres at most.
        if (auto e = point(p.position, at + ".position"); !e.empty()) return e;
        if (auto e = size(p.size, at + ".size", 20); !e.empty()) return e;
        if (auto e = angle(p.yaw, at + ".yaw"); !e.empty()) return e;
        return above(p.mass, 0, kMaxCargoMass, at + ".mass");
    };
    return each(
        f.sets, "sets",
        [&](const CargoSet& s, const std::string& where) {
            if (s.pieces.empty()) return where + ".pieces must not be empty";
            return each(s.pieces, where + ".pieces", piece, kMaxCargoPieces);
        },
        kMaxCargoSets);
}

std::string checkLevel(const LevelLayout& l) {
    if (auto e = pose(l.spawn, "spawn"); !e.empty()) return e;
    if (auto e = point(l.marker, "marker"); !e.empty()) return e;
    if (auto e = above(l.countdown, 0, kMaxCountdown, "countdown"); !e.empty()) return e;
    if (auto e = box(l.goal, "goal"); !e.empty()) return e;
    // Uses points() rather than route(), so an empty route or a single point is accepted.
    if (auto e = points(l.route, "route"); !e.empty()) return e;
    if (auto e = each(l.roads, "roads", road); !e.empty()) return e;
    const std::pair<const std::vector<Box>*, const char*> volumes[] = {{&l.water, "water"},
                                                                       {&l.cargoGround, "cargoGround"},
                                                                       {&l.hazards, "hazards"}};
    for (auto [list, name] : volumes)
        if (auto e = each(*list, name, box); !e.empty()) return e;
    // A size of 0, 0, 0 stands for no bounds of its own. box() would refuse it, since sizes have
    // to be above 0, so the bounds are checked only when the level has some.
    if (hasOwnBounds(l))
        if (auto e = box(l.bounds, "bounds"); !e.empty()) return e;
    return each(l.props, "props", prop);
}

SkyDef makeSky(const char* name, Vec top, Vec horizon, Vec bottom, float stars) {
    SkyDef s;
    s.name = name;
    s.top = std::move(top);
    s.horizon = std::move(horizon);
    s.bottom = std::move(bottom);
    s.stars = stars;
    // Stars mark a night sky, which loses its sun and gets a dark fog. Even the 0.1 of NightRain
    // counts, while 0 keeps SkyDef's own sun size and fog.
    if (stars > 0) {
        s.sunSize = 0;
        s.fog = {0.1f, 0.12f, 0.18f};
    }
    return s;
}

// Readable values so that a scene built without its file still has six skies.
SceneConfig builtInScene() {
    // These values have to pass checkScene as well: a file that leaves out `skies` keeps them, and
    // the merged record is checked. Their order is the one that checkScene's message lists.
    SceneConfig c;
    c.skies = {
        makeSky("DaySunny", {0.32f, 0.55f, 0.86f}, {0.75f, 0.85f, 0.95f}, {0.45f, 0.45f, 0.42f}, 0),
        makeSky("DayRain", {0.42f, 0.45f, 0.5f}, {0.62f, 0.64f, 0.66f}, {0.4f, 0.4f, 0.4f}, 0),
        makeSky("DaySnow", {0.7f, 0.74f, 0.8f}, {0.88f, 0.9f, 0.93f}, {0.8f, 0.8f, 0.82f}, 0),
        makeSky("NightClear", {0.02f, 0.03f, 0.09f}, {0.08f, 0.1f, 0.2f}, {0.05f, 0.05f, 0.06f}, 0.8f),
        makeSky("NightRain", {0.04f, 0.04f, 0.06f}, {0.1f, 0.1f, 0.13f}, {0.05f, 0.05f, 0.05f}, 0.1f),
        makeSky("NightSnow", {0.08f, 0.09f, 0.14f}, {0.2f, 0.21f, 0.27f}, {0.15f, 0.15f, 0.17f}, 0.3f),
    };
    c.parkingSky = makeSky("ParkingDay", {0.4f, 0.6f, 0.85f}, {0.8f, 0.86f, 0.93f}, {0.5f, 0.5f, 0.48f}, 0);
    return c;
}

}  // namespace

// Pads the number to two digits: career level 3 becomes levels/career_03.json under the asset
// root.
fs::path levelFile(bool parking, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s_%02d.json", parking ? "parking" : "career", number);
    return hv::Assets::root() / "levels" / name;
}

SceneConfig loadSceneConfig(const fs::path& file, std::string* error) {
    return gameplaydata::loadDataFile(file, builtInScene(), checkScene,
                                      "the built-in skies, lights and worlds are used", error);
}

CargoFile loadCargo(const fs::path& file, std::string* error) {
    CargoFile fallback;
    // Four crates in two rows of two, 1.1 on a side. Centres at -0.6 and 0.6 leave a gap of 0.1
    // across, and a height of 0.55, half a crate, puts their undersides at 0.
    CargoSet crates{"crates", {}};
    for (float x : {-0.6f, 0.6f})
        for (float z : {-0.8f, 0.8f})
            crates.pieces.push_back({"crate", {x, 0.55f, z}, {1.1f, 1.1f, 1.1f}, 0, 40});
    // checkCargo wants at least four sets, so a file without `sets` still passes.
    for (int i = 0; i < 4; ++i) fallback.sets.push_back(crates);
    return gameplaydata::loadDataFile(file, fallback, checkCargo, "four sets of crates are used", error);
}

LevelLayout loadLevel(const fs::path& file, std::string* error) {
    LevelLayout fallback;
    return gameplaydata::loadDataFile(file, fallback, checkLevel,
                                      "the level is built as an empty root with a goal", error);
}

// Only an exact 0 on all three axes means none. A size with another count of numbers, or with a
// zero on some axes such as 0, 5, 0, counts as the level's own, and checkLevel then reports it.
bool hasOwnBounds(const LevelLayout& l) {
    return !(l.bounds.size.size() == 3 && l.bounds.size[0] == 0 && l.bounds.size[1] == 0 &&
             l.bounds.size[2] == 0);
}

}  // namespace gameplaydata
