#pragma once
// Records every run of the gameplay scene (RunRecording) into the data
// folder's replays/, keeping the last kKept. A run starts when "GamePlay" is
// about to be built: the recorder keeps the state of the game's randomness,
// the clocks and the store as they are then.
// From then on it notes each frame's time, the driving input of every fixed
// step and every operation called through OpCalls with where in the frame
// it came. The run ends when the controller reports a completion or a
// failure (RunReport), or when the scene is left without one; the recording
// is written then, and a failed run logs the path of its replay.
//
// One per engine, the first backend added (so that its frame starts before
// any other backend's input); it installs the engine's hooks for as long as
// it lives. Main thread only.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/core/Engine.h"
#include "replay/RunRecording.h"

namespace hv {
class Component;
class VehicleController;
}  // namespace hv

class RunRecorder : public hv::EngineBackend {
public:
    static constexpr int kKept = 20;

    // Makes the recorder and adds it to `engine`; it stays until the engine goes.
    static RunRecorder& install(hv::Engine& engine);
    ~RunRecorder() override;

    bool recording() const { return m_run.has_value(); }
    // The file the last finished run was written to (empty before one).
    const std::filesystem::path& lastFile() const { return m_lastFile; }
    // The recording of the run in progress, for tests.
    const RunRecording* current() const { return m_run ? &*m_run : nullptr; }

    void pollInput(hv::Input& input) override;

    // The replays folder of the current data folder, and the files in it,
    // oldest first.
    static std::filesystem::path folder();
    static std::vector<std::filesystem::path> files();

private:
    explicit RunRecorder(hv::Engine& engine);
    void beforeBuild(const std::string& scene);
    void stepped(hv::Component& c, bool after);
    void tapped(hv::VehicleController& truck, const hv::DrivingInput& input);
    bool called(hv::Component& target, std::string_view op, const hv::OpArg& arg);
    void ended(RunRecording::Outcome outcome);
    void save();

    hv::Engine& m_engine;
    std::optional<RunRecording> m_run;
    // The last callback finished in this frame, where a call would go after.
    hv::Component* m_last = nullptr;
    hv::Engine::Phase m_lastPhase = hv::Engine::Phase::Between;
    int m_lastFixedStep = 0;
    hv::VehicleController* m_truck = nullptr;  // the one driven this run
    std::filesystem::path m_lastFile;
};
