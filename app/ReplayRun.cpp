// `--replay FILE [--headless]`: plays a recorded run back. The playback has a
// data folder of its own (a scratch one, whatever --data-dir says), so it
// never writes into the player's saves. Headless it runs the recorded frames
// as fast as it can; in a window at the pace they were recorded, and it
// stays on the run's end for a few seconds. Either way it prints one line:
// how the playback ended and whether that is the recording's outcome and
// final pose. Exit status 0 when it is, 1 when not, 2 when the file is
// refused (unreadable, damaged, not a recorded run, another build's).
#include <chrono>
#include <cstdio>
#include <iostream>
#include <memory>
#include <thread>

#include "app/HeadlessRuns.h"
#include "app/ScratchDir.h"
#include "app/WindowedRun.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePacer.h"
#include "platform/core/SmallFile.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "replay/RunReplayer.h"
#include "scenes/SceneList.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kMaxReplayBytes = std::size_t(256) << 20;
constexpr float kHoldEndSeconds = 3;  // windowed: the run's end stays on screen

// Runs the recorded frames in real time: each takes as long as it took.
void playPaced(hv::Engine& engine, RunReplayer& player) {
    Clock::time_point next = Clock::now();
    std::size_t frame = 0;
    while (!hv::Application::quitRequested() && !player.finished()) {
        float dt = frame < player.recording().frameTimes.size() ? player.recording().frameTimes[frame] : 0.f;
        player.step();
        ++frame;
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<float>(dt));
        std::this_thread::sleep_until(next);
    }
    hv::FramePacer pacer;
    for (int i = 0; i < int(kHoldEndSeconds * 60) && !hv::Application::quitRequested(); ++i) {
        engine.frame(engine.fixedFrameTime());
        pacer.wait(60);
    }
}

}  // namespace

int runReplay(const CommandLine& cmd) {
    std::string bytes;
    std::string why = hv::SmallFile::read(cmd.replay, kMaxReplayBytes, bytes);
    std::optional<RunRecording> recording;
    if (why.empty()) recording = RunRecording::decode(bytes, why);
    if (recording) why = RunReplayer::refusal(*recording);
    if (!why.empty()) {
        std::cerr << "haulvarn: --replay " << cmd.replay << ": refused: " << why << "\n";
        return 2;
    }

    ScratchDir scratch;
    if (scratch.path().empty()) {
        std::cerr << "haulvarn: cannot make a temporary data folder\n";
        return 2;
    }
    hv::Engine::Options o;
    o.headless = cmd.headless;
    o.dataDir = scratch.path();
    o.seed = recording->seed;
    hv::Engine engine(o);
    registerScenes(engine.scenes());

    std::unique_ptr<hv::GlRenderBackend> window;
    // Held as a played session is (its rasterizer threads, its wait for the
    // display), each frame shown at the time it took when played.
    if (!cmd.headless && !(window = openGameWindow(cmd, true))) return 2;
    // The player comes first among the backends, the window after it.
    RunReplayer& player = RunReplayer::start(engine, std::move(*recording));
    std::cout << "Haulvarn replay: " << player.recording().run << ", " << player.recording().frameTimes.size()
              << " frames, recorded by haulvarn " << player.recording().version << "\n";
    if (window) {
        engine.addBackend(std::move(window));
        engine.addBackend(hv::SdlAudioBackend::openOrSilent());
        playPaced(engine, player);
    } else {
        while (player.step()) {}
    }
    std::cout << player.summary() << "\n";
    // The pose to the bit, for tools that compare it with the recording.
    const RunReplayer::Result& end = player.result();
    std::printf("final pose %a %a %a %a %a %a %a\n", end.position.x, end.position.y, end.position.z,
                end.rotation.x, end.rotation.y, end.rotation.z, end.rotation.w);
    return player.matches() ? 0 : 1;
}
