/*
 * Finds, loads and checks the layout files of the driving world. Each checker returns an error
 * text, or an empty string when its part is sound, and stops at the first error. Checkers hand a
 * growing path down, so a bad pose in a traffic loop is reported below that loop's
 * ".generator.pose". The two loaders pass their checker and a default value to the shared file
 * reader, together with the words that tell what happens when the file is refused.
 */
#include "scenes/gameplay/WorldLayout.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"
#include "scenes/gameplay/DataChecks.h"
#include "scenes/gameplay/DataFile.h"

namespace worldlayout {

namespace fs = std::filesystem;

namespace {

using namespace datachecks;

// Traffic2 points are limited per loop, so a level at its limits has 50 generators and 50 * 20 =
// 1000 Traffic2 points.
constexpr std::size_t kMaxTrafficLoops = 50, kMaxTraffic2 = 20, kMaxPedestrians = 100;
constexpr float kMaxSpeed = 100;  // m/s

std::string spawn(const Spawn& s, const std::string& where) {
    if (auto e = pose(s.pose, where + ".pose"); !e.empty()) return e;
    return route(s.route, where + ".route");
}

std::string loop(const TrafficLoop& t, const std::string& where) {
    if (auto e = spawn(t.generator, where + ".generator"); !e.empty()) return e;
    if (auto e = each(t.traffic2, where + ".traffic2", spawn, kMaxTraffic2); !e.empty()) return e;
    if (auto e = box(t.detector, where + ".detector"); !e.empty()) return e;
    return each(t.roads, where + ".roads", road);
}

std::string checkLevel(const LevelPieces& l) {
    auto boxes = [](const std::vector<Box>& v, const char* name) { return each(v, name, box); };
    // The count is tested before the boxes themselves, because a run can have no more than one
    // live instruction zone.
    if (l.instructionZones.size() > 1) return "instructionZones must hold at most one zone";
    if (auto e = boxes(l.instructionZones, "instructionZones"); !e.empty()) return e;
    if (auto e = boxes(l.pumps, "pumps"); !e.empty()) return e;
    if (auto e = each(l.dropPoints, "dropPoints",
                      [](const DropPoint& d, const std::string& at) { return box(d.zone, at + ".zone"); });
        !e.empty())
        return e;
    if (auto e = each(l.traffic, "traffic", loop, kMaxTrafficLoops); !e.empty()) return e;
    if (auto e = boxes(l.rain, "rain"); !e.empty()) return e;
    if (auto e = boxes(l.snow, "snow"); !e.empty()) return e;
    if (auto e = each(
            l.pedestrians, "pedestrians",
            [](const Pedestrian& p, const std::string& at) { return route(p.route, at + ".route"); },
            kMaxPedestrians);
        !e.empty())
        return e;
    if (auto e = boxes(l.boost, "boost"); !e.empty()) return e;
    // Generic because camera swaps and fade zones are different types that share the fields zone,
    // roadside and height. A new field in one of them is not checked until it is added here.
    auto roadside = [](const auto& c, const std::string& at) {
        if (auto e = box(c.zone, at + ".zone"); !e.empty()) return e;
        if (auto e = pose(c.roadside, at + ".roadside"); !e.empty()) return e;
        return number(c.height, -1000, 1000, at + ".height");
    };
    if (auto e = each(l.cameraSwaps, "cameraSwaps", roadside); !e.empty()) return e;
    if (auto e = each(l.fades, "fades", roadside); !e.empty()) return e;
    return each(l.scriptedDrives, "scriptedDrives", [](const ScriptedDrive& d, const std::string& at) {
        if (auto e = box(d.zone, at + ".zone"); !e.empty()) return e;
        return route(d.route, at + ".route");
    });
}

std::string checkConfig(const WorldConfig& c) {
    if (auto e = size(c.trafficCarSize, "trafficCarSize", 100); !e.empty()) return e;
    // The three speeds share one range, and the name paired with each value tells the error line
    // which one failed.
    for (auto [v, name] :
         {std::pair{c.trafficSpeed, "trafficSpeed"}, std::pair{c.pedestrianSpeed, "pedestrianSpeed"},
          std::pair{c.driveSpeed, "driveSpeed"}})
        if (auto e = above(v, 0, kMaxSpeed, name); !e.empty()) return e;
    return {};
}

}  // namespace

fs::path worldFile() { return hv::Assets::root() / "world" / "world.json"; }

fs::path levelFile(bool parking, int number) {
    // Numbers are padded to two digits: levelFile(false, 7) names career_07.json. The longest int
    // still fits, as "parking_", 11 characters, ".json" and the final zero take 25 of the 32
    // bytes.
    char name[32];
    std::snprintf(name, sizeof name, "%s_%02d.json", parking ? "parking" : "career", number);
    return hv::Assets::root() / "world" / name;
}

WorldConfig loadConfig(const fs::path& file, std::string* error) {
    return gameplaydata::loadDataFile(file, WorldConfig{}, checkConfig,
                                      "the built-in sizes and speeds are used", error);
}

LevelPieces loadLevel(const fs::path& file, std::string* error) {
    // The overload with an error code does not throw, which the loaders promise their callers.
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        // Cleared so that a string reused for several levels does not keep an earlier level's
        // reason.
        if (error) error->clear();
        return {};
    }
    return gameplaydata::loadDataFile(file, LevelPieces{}, checkLevel,
                                      "the level's world pieces are left out", error);
}

}  // namespace worldlayout
