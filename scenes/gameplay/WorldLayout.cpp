#include "scenes/gameplay/WorldLayout.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/core/Assets.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"
#include "scenes/gameplay/DataFile.h"

namespace worldlayout {

namespace fs = std::filesystem;

namespace {

// Each check returns what is wrong, or "".
std::string point(const Vec& v, const std::string& where) {
    if (v.size() != 3) return where + " must have 3 numbers";
    for (float x : v)
        if (!std::isfinite(x)) return where + " must hold finite numbers";
    return {};
}

std::string positive(const Vec& v, const std::string& where) {
    if (auto e = point(v, where); !e.empty()) return e;
    for (float x : v)
        if (!(x > 0)) return where + " must be above 0 on every axis";
    return {};
}

std::string box(const Box& b, const std::string& where) {
    if (auto e = point(b.position, where + ".position"); !e.empty()) return e;
    if (auto e = positive(b.size, where + ".size"); !e.empty()) return e;
    return std::isfinite(b.yaw) ? std::string() : where + ".yaw must be a finite number";
}

std::string pose(const Pose& p, const std::string& where) {
    if (auto e = point(p.position, where + ".position"); !e.empty()) return e;
    return std::isfinite(p.yaw) ? std::string() : where + ".yaw must be a finite number";
}

// A route needs somewhere to go: at least two points.
std::string route(const std::vector<Vec>& r, const std::string& where) {
    if (r.size() < 2) return where + " must have at least 2 points";
    for (std::size_t i = 0; i < r.size(); ++i)
        if (auto e = point(r[i], where + "[" + std::to_string(i) + "]"); !e.empty()) return e;
    return {};
}

template <class T, class F>
std::string each(const std::vector<T>& items, const std::string& where, F check) {
    for (std::size_t i = 0; i < items.size(); ++i)
        if (auto e = check(items[i], where + "[" + std::to_string(i) + "]"); !e.empty()) return e;
    return {};
}

std::string spawn(const Spawn& s, const std::string& where) {
    if (auto e = pose(s.pose, where + ".pose"); !e.empty()) return e;
    return route(s.route, where + ".route");
}

std::string loop(const TrafficLoop& t, const std::string& where) {
    if (auto e = spawn(t.generator, where + ".generator"); !e.empty()) return e;
    if (auto e = each(t.traffic2, where + ".traffic2", spawn); !e.empty()) return e;
    if (auto e = box(t.detector, where + ".detector"); !e.empty()) return e;
    return each(t.roads, where + ".roads", [](const gameplaydata::Road& r, const std::string& at) {
        if (auto e = point(r.from, at + ".from"); !e.empty()) return e;
        if (auto e = point(r.to, at + ".to"); !e.empty()) return e;
        return r.width > 0 ? std::string() : at + ".width must be above 0";
    });
}

std::string checkLevel(const LevelPieces& l) {
    auto boxes = [](const std::vector<Box>& v, const char* name) { return each(v, name, box); };
    if (l.instructionZones.size() > 1) return "instructionZones must hold at most one zone";
    if (auto e = boxes(l.instructionZones, "instructionZones"); !e.empty()) return e;
    if (auto e = boxes(l.pumps, "pumps"); !e.empty()) return e;
    if (auto e = each(l.dropPoints, "dropPoints",
                      [](const DropPoint& d, const std::string& at) { return box(d.zone, at + ".zone"); });
        !e.empty())
        return e;
    if (auto e = each(l.traffic, "traffic", loop); !e.empty()) return e;
    if (auto e = boxes(l.rain, "rain"); !e.empty()) return e;
    if (auto e = boxes(l.snow, "snow"); !e.empty()) return e;
    if (auto e =
            each(l.pedestrians, "pedestrians",
                 [](const Pedestrian& p, const std::string& at) { return route(p.route, at + ".route"); });
        !e.empty())
        return e;
    if (auto e = boxes(l.boost, "boost"); !e.empty()) return e;
    auto roadside = [](const auto& c, const std::string& at) {
        if (auto e = box(c.zone, at + ".zone"); !e.empty()) return e;
        if (auto e = pose(c.roadside, at + ".roadside"); !e.empty()) return e;
        return std::isfinite(c.height) ? std::string() : at + ".height must be a finite number";
    };
    if (auto e = each(l.cameraSwaps, "cameraSwaps", roadside); !e.empty()) return e;
    if (auto e = each(l.fades, "fades", roadside); !e.empty()) return e;
    return each(l.scriptedDrives, "scriptedDrives", [](const ScriptedDrive& d, const std::string& at) {
        if (auto e = box(d.zone, at + ".zone"); !e.empty()) return e;
        return route(d.route, at + ".route");
    });
}

std::string checkConfig(const WorldConfig& c) {
    if (auto e = positive(c.trafficCarSize, "trafficCarSize"); !e.empty()) return e;
    for (auto [v, name] :
         {std::pair{c.trafficSpeed, "trafficSpeed"}, std::pair{c.pedestrianSpeed, "pedestrianSpeed"},
          std::pair{c.driveSpeed, "driveSpeed"}})
        if (!(v > 0 && std::isfinite(v))) return std::string(name) + " must be a number above 0";
    return {};
}

}  // namespace

fs::path worldFile() { return hv::Assets::root() / "world" / "world.json"; }

fs::path levelFile(bool parking, int number) {
    char name[32];
    std::snprintf(name, sizeof name, "%s_%02d.json", parking ? "parking" : "career", number);
    return hv::Assets::root() / "world" / name;
}

WorldConfig loadConfig(const fs::path& file, std::string* error) {
    return gameplaydata::loadDataFile(file, WorldConfig{}, checkConfig,
                                      "the built-in sizes and speeds are used", error);
}

LevelPieces loadLevel(const fs::path& file, std::string* error) {
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        if (error) error->clear();
        return {};
    }
    return gameplaydata::loadDataFile(file, LevelPieces{}, checkLevel,
                                      "the level's world pieces are left out", error);
}

}  // namespace worldlayout
