#pragma once
// What the components that end a run ask of the gameplay scene's controller
// (GameManager), without depending on it: to end the run, and to hold the
// truck with its loaded cargo where it is or let it go again.
//
// How a run ends travels with the report, so that the controller (and
// anything it tells later, the result panel or a log line) can say why.

enum class RunEnd {
    Completed,    // the truck reached the level's goal
    CargoLost,    // a piece of cargo touched the ground
    FellInWater,  // the truck drove into water
    OutOfFuel,    // the tank ran dry and no refill was paid
    TimeUp,       // the time-trial clock ran out
    HitHazard,    // the truck touched a hazard of a parking level
    LeftRoad,     // the truck left the road
};

// How the game says it to the player: "Cargo lost", "Time is up", ...
const char* describe(RunEnd end);

class RunControl {
public:
    // Completes the level (RunEnd::Completed) or fails the run, saying why.
    virtual void endRun(RunEnd end) = 0;
    // The truck and its loaded cargo become kinematic: held where they are.
    virtual void DeactivateRigidbodies() = 0;
    // ... and let go again.
    virtual void ActivateRigidbodies() = 0;

protected:
    ~RunControl() = default;
};
