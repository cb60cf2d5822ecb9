#pragma once
// Where the driving world's pieces stand, as data: assets/world/world.json
// (what every level shares: the size and pace of traffic cars, pedestrians
// and scripted drives) and one file per level, assets/world/career_NN.json
// and parking_NN.json (pumps, drop points, traffic loops, weather zones,
// pedestrians, camera zones, the instruction zone of a parking level; the
// career levels' instruction zones sit on their markers). A level without a
// file has no such pieces.
//
// Positions are world coordinates in metres, yaw in degrees about +Y (0
// faces +Z). Loading never throws: a file that is not JSON, of the wrong
// shape or out of range gives one error line naming the file and what is
// wrong, and that file's pieces are left out (world.json: built-in values).
#include <filesystem>
#include <string>
#include <vector>

#include "scenes/gameplay/GameplayData.h"

namespace worldlayout {

using gameplaydata::Box;
using gameplaydata::Pose;
using gameplaydata::Vec;

// A car spawn point and the road its cars drive, from the spawn onwards.
struct Spawn {
    Pose pose;
    std::vector<Vec> route;
    template <class V>
    void visitFields(V& v) {
        v("pose", pose);
        v("route", route);
    }
};

// A generator, the detector its cars end in, and Traffic2 spawn points
// feeding the same detector.
struct TrafficLoop {
    Spawn generator;
    std::vector<Spawn> traffic2;
    Box detector;
    std::vector<gameplaydata::Road> roads;  // drawn only
    template <class V>
    void visitFields(V& v) {
        v("generator", generator);
        v("traffic2", traffic2);
        v("detector", detector);
        v("roads", roads);
    }
};

struct Pedestrian {
    std::vector<Vec> route;  // walked to and fro
    template <class V>
    void visitFields(V& v) {
        v("route", route);
    }
};

struct DropPoint {
    Box zone;
    std::string hint = "Refuel at the drop point to open the gate";
    template <class V>
    void visitFields(V& v) {
        v("zone", zone);
        v("hint", hint);
    }
};

// A camera swap: a fixed roadside view is replaced by a chase view.
struct CameraSwap {
    Box zone;
    Pose roadside;
    float height = 6;  // of the roadside camera above its pose
    template <class V>
    void visitFields(V& v) {
        v("zone", zone);
        v("roadside", roadside);
        v("height", height);
    }
};

struct ScriptedDrive {
    Box zone;
    std::vector<Vec> route;
    template <class V>
    void visitFields(V& v) {
        v("zone", zone);
        v("route", route);
    }
};

// A fade zone hiding a roadside camera shown from the level's start.
struct FadeZone {
    Box zone;
    Pose roadside;
    float height = 6;
    template <class V>
    void visitFields(V& v) {
        v("zone", zone);
        v("roadside", roadside);
        v("height", height);
    }
};

struct LevelPieces {
    std::vector<Box> instructionZones;  // at most one is live per run
    std::vector<Box> pumps;
    std::vector<DropPoint> dropPoints;
    std::vector<TrafficLoop> traffic;
    std::vector<Box> rain, snow;
    std::vector<Pedestrian> pedestrians;
    std::vector<Box> boost;
    std::vector<CameraSwap> cameraSwaps;
    std::vector<ScriptedDrive> scriptedDrives;
    std::vector<FadeZone> fades;
    template <class V>
    void visitFields(V& v) {
        v("instructionZones", instructionZones);
        v("pumps", pumps);
        v("dropPoints", dropPoints);
        v("traffic", traffic);
        v("rain", rain);
        v("snow", snow);
        v("pedestrians", pedestrians);
        v("boost", boost);
        v("cameraSwaps", cameraSwaps);
        v("scriptedDrives", scriptedDrives);
        v("fades", fades);
    }
};

struct WorldConfig {
    Vec trafficCarSize{1.8f, 1.5f, 4.2f};
    float trafficSpeed = 8;  // m/s
    float pedestrianSpeed = 1.4f;
    float driveSpeed = 8;  // the scripted drive, m/s
    template <class V>
    void visitFields(V& v) {
        v("trafficCarSize", trafficCarSize);
        v("trafficSpeed", trafficSpeed);
        v("pedestrianSpeed", pedestrianSpeed);
        v("driveSpeed", driveSpeed);
    }
};

std::filesystem::path worldFile();
std::filesystem::path levelFile(bool parking, int number);

// `error` receives the reason, empty on success (and for an absent level file).
WorldConfig loadConfig(const std::filesystem::path& file, std::string* error = nullptr);
LevelPieces loadLevel(const std::filesystem::path& file, std::string* error = nullptr);

}  // namespace worldlayout
