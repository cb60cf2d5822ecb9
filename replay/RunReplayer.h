#pragma once
// Plays a recorded run (RunRecording) again in an engine of its own: the
// store, the clocks and the seed as the run started, "GamePlay" built, then
// frame by frame the recorded frame time, the recorded driving input at each
// fixed step and every recorded call put back at the point of the frame it
// was made. Every other call through OpCalls (a click in the window, an
// ad's reward) is refused, and ads never fill, so nothing but the recording
// drives the run. It ends with the first outcome the controller reports, or
// when the recorded frames are used up; then it compares the outcome, the
// frame it came in and the truck's pose, to the bit, with the recording.
//
// Added to the engine as its first backend; it installs the engine's hooks
// for as long as it lives. Main thread only.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/Engine.h"
#include "replay/RunRecording.h"

namespace hv {
class Component;
class VehicleController;
}  // namespace hv

class RunReplayer : public hv::EngineBackend {
public:
    // Why this program cannot play `recording` back (recorded by another
    // build), or empty.
    static std::string refusal(const RunRecording& recording);

    // Sets `engine` up as the run started and builds the scene.
    static RunReplayer& start(hv::Engine& engine, RunRecording recording);
    ~RunReplayer() override;

    // Runs the calls made before the next frame, then that frame. False once
    // the run has ended or its frames are used up (nothing is run then).
    bool step();
    bool finished() const { return m_finished; }

    struct Result {
        RunRecording::Outcome outcome = RunRecording::Outcome::Left;
        // The last frame run when the run ended: the frame it ended in, or
        // the one before when it ended between frames (-1: before any).
        std::int64_t frame = -1;
        hv::Vec3 position;
        hv::Quat rotation;
        int misplaced = 0;  // recorded calls that found no place to go
    };
    const Result& result() const { return m_result; }
    const RunRecording& recording() const { return m_rec; }
    // Outcome, frame and pose all as recorded.
    bool matches() const;
    // One line: how the playback ended and how that compares.
    std::string summary() const;

    void pollInput(hv::Input& input) override;

private:
    RunReplayer(hv::Engine& engine, RunRecording recording);
    void stepped(hv::Component& c, bool after);
    void tapped(hv::VehicleController& truck, hv::DrivingInput& input);
    // Runs the next calls while `due` says they belong here.
    template <class Due>
    void runCalls(Due due);
    void put(const RecordedCall& call);
    void end(RunRecording::Outcome outcome);

    hv::Engine& m_engine;
    RunRecording m_rec;
    std::size_t m_frame = 0;  // the frame being run, or the next one between frames
    std::size_t m_nextCall = 0;
    std::size_t m_nextInput = 0;
    bool m_putting = false;
    bool m_inFrame = false;
    bool m_finished = false;
    bool m_ended = false;
    hv::VehicleController* m_truck = nullptr;
    Result m_result;
};
