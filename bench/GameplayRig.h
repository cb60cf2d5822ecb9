#pragma once
// The whole game, headless, for the benchmarks: the real scene list, a real
// store in a scratch data folder (removed afterwards), and the few steps a
// player would take to get a career run going: the menu's selection in
// Prefs, the opening skipped, traffic topped up, the truck driven along the
// level's route through the same held input the scenario runner uses.
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace hv {
class Engine;
class Scene;
class VehicleController;
}  // namespace hv

class GameplayRig {
public:
    GameplayRig();
    ~GameplayRig();
    GameplayRig(const GameplayRig&) = delete;
    GameplayRig& operator=(const GameplayRig&) = delete;

    hv::Engine& engine() { return *m_engine; }
    hv::Scene& scene();  // the active scene; throws without one

    // Writes what the menu leaves for career level `level` (mode 3, the
    // level, the truck that level needs, day), loads "GamePlay" and runs it
    // to the end of its first frame.
    void startCareer(int level);
    // The two halves of startCareer().
    void chooseCareer(int level);
    void loadGamePlay();
    // Loads "MainMenu" and runs it to the end of its first frame.
    void loadMenu();
    // Skips the cut-scene and the briefing and goes on from the instruction
    // panel, as the buttons do: the level's content is on, the truck free,
    // the cargo placed half a second later. Runs one second of play.
    void beginDriving();

    // Active traffic cars in the scene.
    int trafficCount() const;
    // Brings the level's traffic to `count` cars, spread along their roads:
    // extra cars come from the level's generators one after the other while
    // the game runs (truck held on its brakes) for the time a car takes to
    // drive its loop. With `count` 0, every car and the timed spawns go.
    // Returns the number of cars on the road afterwards.
    int setTraffic(int count);

    // Before a frame: holds throttle and steering that keep the truck on the
    // level's route at about `speed` m/s.
    void steer(float speed);
    // The run is still being played: gameplay scene, game time running.
    bool playing() const;

    // The career level with the most going on once driving has started
    // (active colliders: truck, cargo, traffic, pedestrians, zones), found
    // once per process by starting each level. Makes an engine of its own:
    // call it while no other rig exists.
    static int busiestCareerLevel();

private:
    std::filesystem::path m_dir;
    std::unique_ptr<hv::Engine> m_engine;
    // The run's truck and route, found when driving begins so that steering
    // between frames stays cheap.
    hv::VehicleController* m_truck = nullptr;
    std::vector<hv::Vec3> m_route;
    std::size_t m_waypoint = 0;
};
