#pragma once
// The clock of a run: counts the fixed physics steps of game time from the
// truck's release (GameManager::instructionfalse, when the time-trial
// countdown starts too) until the truck enters the goal, so a run's time is
// exact and the same on every machine. While it runs it samples the player's
// truck 20 times a second for the ghost of the run. On the scene's
// controller object; GameManager starts it and asks it to record the
// completion, the goal trigger stops it.
//
// At the completion it shows the run's time on the level-complete panel, and
// for career and time-trial levels the best time and "New best" when the run
// beat it: the new best is stored with the completion's other writes and
// the run's ghost replaces the level's ghost file.
#include "platform/core/Component.h"
#include "play/GhostTrack.h"

namespace hv {
class GameObject;
class Text;
}  // namespace hv

class RunClock : public hv::ComponentOf<RunClock> {
public:
    static constexpr const char* kTypeName = "RunClock";
    static constexpr int kStepsPerSample = 60 / GhostTrack::kSamplesPerSecond;

    // The level-complete panel's lines, set by the scene builder.
    hv::Text* runTime = nullptr;        // "Time 0:24.40"
    hv::Text* bestTime = nullptr;       // "Best 0:22.10"
    hv::GameObject* newBest = nullptr;  // "New best", shown when the run set it

    // Starts counting and sampling `truck` (truck 1-4); later calls change nothing.
    void startDriving(hv::GameObject* truck, int truckNo);
    // Stops the count: the truck has entered the goal.
    void goalReached();
    bool started() const { return m_started; }
    bool running() const { return m_started && !m_stopped; }
    int fixedSteps() const { return m_steps; }
    double seconds() const;
    int milliseconds() const;
    const GhostTrack& recording() const { return m_recording; }

    // GameManager::LevelComplete, inside its group of store writes.
    void recordCompletion();

    void fixedUpdate() override;
    void reflect(hv::Reflector& r) override;

private:
    hv::GameObject* m_truck = nullptr;
    GhostTrack m_recording;
    int m_steps = 0;
    bool m_started = false;
    bool m_stopped = false;
    bool m_newBest = false;
};
