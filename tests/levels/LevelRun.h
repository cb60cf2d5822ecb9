#pragma once
// One run of a real level: the gameplay scene built from the shipped assets
// with a stored selection (mode, level, truck, day), as the menu leaves it.
// The run is either played by the autopilot, watched frame by frame, or
// brought to the start of driving with the truck placed where a failure
// test wants it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Math.h"
#include "play/RunSelection.h"

namespace hv {
class GameObject;
class VehicleController;
}  // namespace hv

class GameManager;
class LevelInfo;

namespace levels {

// A run of one level and the coins the player has. Career, time trial or
// parking; the truck is the one the level is made for unless given.
struct Selection {
    RunMode mode = RunMode::Career;
    int level = 1;  // career and time trial 1-15, parking 1-12
    int truck = 0;  // 0: the level's own (Progression)
    int coins = 0;
    std::string name() const;  // "career_04", "timetrial_12", "parking_07"
    int truckNo() const;
    // What the menu leaves in the store for a player who opened the level.
    RunSelection stored() const;
};

// What the watch saw over a played run.
struct Outcome {
    bool finished = false;
    std::string phase;    // the autopilot's last phase
    std::string outcome;  // "completed" or why it failed
    bool completePanel = false, gameOverPanel = false;
    float routeLength = 0;
    std::optional<float> goalAt;  // game seconds from the autopilot's start
    std::optional<float> fuelAtGoal;
    float minFuel = 1;           // lowest gauge fill seen while driving
    bool refillOffered = false;  // the dry-tank offer came up
    std::optional<float> countdownAtGoal, countdownLeft;
    int cargoLoaded = 0;   // pieces of the level's set when driving started
    int cargoOnTruck = 0;  // of those, still on the bed at the end
    bool cargoTouchedGround = false;
    int coins = 0;
    // Closest the truck's outline came to a failure volume (water, parking
    // hazard) of the level, in metres on the ground; nullopt when none.
    std::optional<float> clearance;
    std::string closestVolume;
};

class LevelRun {
public:
    explicit LevelRun(Selection s);
    ~LevelRun();

    hvtest::TestEngine& engine() { return *m_t; }
    hv::Scene& scene() { return m_t->scene(); }
    GameManager& gm();
    LevelInfo& level();
    hv::VehicleController& truck();
    const Selection& selection() const { return m_sel; }

    // The autopilot plays the run until it ends or `maxSeconds` of game time.
    Outcome autoplay(float maxSeconds);

    // Through the opening buttons; then the truck is placed at `position`
    // facing `yaw`, the instruction panel's button starts driving (content
    // on, truck released) and the cargo is loaded onto the truck where it
    // stands.
    void startDrivingAt(hv::Vec3 position, float yaw);
    // Holds the driving input for `seconds`, or until a result panel shows.
    void drive(float throttle, float steer, float seconds);
    bool gameOverShown();

    // The pieces of the loaded cargo set (active objects tagged "cargo").
    std::vector<hv::GameObject*> cargoPieces();
    // A piece still rides on the bed: above it and within the truck's length.
    bool onTruck(const hv::GameObject& piece);

    // Ground distance from the truck's outline to the box of `volume`'s
    // collider (0 when they overlap).
    float clearanceTo(const hv::GameObject& volume);

private:
    Selection m_sel;
    std::unique_ptr<hvtest::TestEngine> m_t;
};

}  // namespace levels
