#pragma once
// The bot that plays a run of the gameplay scene as a player would. It
// presses the on-screen buttons through the pointer routing (skip the
// cut-scene, start from the briefing, go on from the instruction panel, pay
// for a refill, close an ad), and it drives the player's truck only through
// the driving input, the record the keyboard and the touch controls write.
//
// Driving: the level's route (LevelInfo::route) from the start to the goal,
// steered by pure pursuit (aim at a point a speed-dependent distance ahead
// on the route and turn onto the arc that meets it). The speed is held below
// what the cargo stands: a cruise cap, the corners ahead taken at a modest
// sideways acceleration, planned braking for every stop, and a stop for
// traffic cars and pedestrians in the way.
//
// Stops on the way: the instruction zone (creep in; it stops the truck and
// shows the panel), drop points (they refill the tank and open the goal),
// pumps when the tank would not last to the goal, and the goal itself (stop
// in it; the level completes 5 s later). Free mode has no goal: the bot
// drives the route of career level 1 as a tour and stops at its end.
//
// Attach it to any object of a loaded gameplay scene; it works from
// whatever phase the run is in. Every frame step is the component's update.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "scripting/RouteTracker.h"

namespace hv {
class GameObject;
class Scene;
class VehicleController;
}  // namespace hv

class Autopilot : public hv::ComponentOf<Autopilot> {
public:
    static constexpr const char* kTypeName = "Autopilot";

    enum class Phase {
        Opening,        // cut-scene and briefing buttons
        ToInstruction,  // creeping into the instruction zone
        Loading,        // panel pressed; the cargo is being put on
        Driving,        // on the route
        Stopped,        // held at a drop point or pump while it fills
        Carried,        // a scripted drive carries the truck
        Arriving,       // in the goal, waiting for the level to complete
        Completed,
        Failed,
    };
    static const char* toString(Phase p);

    // Speeds in m/s, accelerations in m/s^2. Cargo slides on the bed at
    // about 0.55 g; the bot stays well below it.
    struct Limits {
        float cruise = 11.f;        // ~40 km/h with cargo on board
        float cruiseEmpty = 14.f;   // ~50 km/h with nothing to lose
        float lateralAccel = 1.6f;  // in corners (0.16 g)
        float decel = 1.4f;         // planned braking
        float creep = 2.5f;         // into zones that stop the truck
        float parking = 3.5f;       // ~13 km/h between the cones of a parking level
        float reserve = 0.08f;      // fuel kept in hand when judging a pump
    };
    Limits limits;

    // The one autopilot of the scene, or nullptr.
    static Autopilot* find(hv::Scene& scene);
    // Adds an autopilot object to the scene (or returns the one there).
    static Autopilot& attach(hv::Scene& scene);

    Phase phase() const { return m_phase; }
    bool finished() const { return m_phase == Phase::Completed || m_phase == Phase::Failed; }
    // "completed", the failure's reason, or empty while the run goes on.
    const std::string& outcome() const { return m_outcome; }
    // Metres along the route from the cab to the goal's near side (0 once
    // in it); nullopt before a route is known.
    std::optional<float> distanceToGoal() const;
    float routeLength() const { return m_route.length(); }
    // Game seconds since the autopilot started.
    float elapsed() const { return m_elapsed; }
    // When the truck entered the goal, and the fuel left then.
    std::optional<float> goalReachedAt() const { return m_goalAt; }
    std::optional<float> fuelAtGoal() const { return m_goalFuel; }

    void start() override;
    void update() override;
    void reflect(hv::Reflector& r) override;

private:
    struct Stop {
        enum class Kind { DropPoint, Pump } kind;
        hv::GameObject* zone = nullptr;
        float at = 0;        // progress of its closest route point
        float nearSide = 0;  // progress where the route enters it
        bool done = false;
    };

    bool closeAd();
    bool pressVisible(hv::GameObject* root, const char* button);
    bool handleRefillOffer();
    bool setUpRoute();
    void findStops();
    void finish(bool completed, const std::string& why);

    void opening();
    void toInstruction();
    // On the route, in steps: hand over to another phase, pick the next
    // stop, the aim and speed ahead, then back out of a jam or drive on.
    void driving();
    bool handedOver();
    Stop* nextStop(float progress, hv::Vec3 pos);
    struct Course {
        hv::Vec3 aim;
        float speed = 0;
    };
    // nullopt when the route's end has been dealt with.
    std::optional<Course> courseAhead(float progress);
    bool unjamming(float target);  // true while backing out or given up
    void stopped();
    void arriving();

    // Drives toward `aim` (steering) at up to `targetSpeed`.
    void steerAndHold(hv::Vec3 aim, float targetSpeed);
    void brake(float amount, bool handbrake = false);
    // The brake pedal (0..1) that slows the truck by `decel` m/s^2.
    float brakeFor(float decel) const;
    // Brakes no harder than the cargo stands; holds the truck once slow.
    void stopGently();
    float trafficLimit() const;
    float fuelNeeded(float metres) const;
    hv::Vec3 rearAxle() const;
    void measureTruck();
    bool carryingCargo() const;
    bool truckFrozen() const;

    Phase m_phase = Phase::Opening;
    std::string m_outcome;
    hv::VehicleController* m_truck = nullptr;
    RouteTracker m_route;
    bool m_routeReady = false;
    bool m_parking = false;
    std::vector<Stop> m_stops;
    Stop* m_current = nullptr;  // the stop being approached or held at
    hv::GameObject* m_goal = nullptr;
    float m_elapsed = 0;
    std::optional<float> m_goalAt, m_goalFuel;
    float m_phaseTime = 0;    // game seconds in this phase
    float m_stillTime = 0;    // seconds without moving while trying to
    float m_frozenTime = 0;   // seconds held by the instruction zone
    float m_endWait = 0;      // seconds held at the route's end without the goal
    float m_reverseTime = 0;  // seconds left of backing out of a jam
    int m_unjams = 0;
    float m_wheelbase = 4;
    float m_front = 5.5f;  // rear axle to the front bumper, m
    float m_back = -1.5f;  // rear axle to the tail, m (negative)
    float m_stopAt = 0;    // progress of the rear axle where the truck parks in the goal
    float m_goalEdge = 0;  // progress of the goal's near side
    float m_lastFuel = -1;
    bool m_refillPaid = false;
    float m_pressCooldown = 0;  // unscaled seconds: a finger is not instant
};
