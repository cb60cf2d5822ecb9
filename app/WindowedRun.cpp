// The game in a window: the engine with the SDL/GL backend and the SDL
// mixer, real frame times, until the player quits or closes the window.
// With --screenshot FILE --frames N it writes the frame after N frames and
// stops; headless it does the same offscreen at the fixed frame time.
#include "app/WindowedRun.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <iostream>
#include <memory>
#include <set>
#include <string>

#include "app/GameIcon.h"
#include "app/HeadlessRuns.h"
#include "app/ProcessStats.h"
#include "platform/audio/MusicSynth.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/FramePacer.h"
#include "platform/core/Log.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/ui/Screen.h"
#include "replay/RunRecorder.h"
#include "scenes/SceneList.h"

namespace {

using Clock = std::chrono::steady_clock;

// Frames longer than this (a stall, a dragged window) count as this long,
// so that physics never has to catch up with seconds at once.
constexpr float kMaxFrameSeconds = 0.1f;
// Frames per second while the window is minimised: nobody sees them.
constexpr int kHiddenFrameRate = 10;

std::unique_ptr<hv::Engine> makeEngine(const CommandLine& cmd, bool headless) {
    hv::Engine::Options o;
    o.headless = headless;
    o.dataDir = cmd.dataDir;
    o.seed = cmd.seed;
    auto engine = std::make_unique<hv::Engine>(o);
    registerScenes(engine->scenes());
    if (cmd.width > 0) hv::Screen::setSize(cmd.width, cmd.height);
    return engine;
}

bool writeShot(hv::Engine& engine, hv::GlRenderBackend& gl, const std::string& file) {
    std::string error;
    if (!engine.scene() || !gl.screenshot(*engine.scene(), file, error)) {
        std::cerr << "haulvarn: --screenshot " << file << ": " << (engine.scene() ? error : "no scene loaded")
                  << "\n";
        return false;
    }
    return true;
}

int playWindowed(const CommandLine& cmd) {
    auto engine = makeEngine(cmd, false);
    // Every run of the gameplay scene is recorded for --replay.
    RunRecorder::install(*engine);
    // A run that takes a picture is a measurement: flat out.
    const bool paced = cmd.screenshot.empty();
    auto gl = openGameWindow(cmd, paced);
    if (!gl) return 2;
    hv::GlRenderBackend* window = gl.get();
    // The first drawn frame of each scene, for start-up figures.
    auto seen = std::make_shared<std::set<std::string>>();
    window->setPresentListener([seen](const hv::Scene& scene) {
        if (seen->insert(scene.name()).second)
            hv::Log::info("first frame of " + scene.name() + " drawn " +
                          std::to_string(int(process::ageMs())) + " ms after the process started");
    });
    engine->addBackend(std::move(gl));
    // Opening the sound device takes a tenth of a second or more (longer
    // without one, as SDL tries each driver in turn), so it happens beside
    // the first frames; sound joins in when it is ready. SDL's video is up
    // by now, and the main thread starts no other SDL subsystem meanwhile.
    auto audio = std::async(std::launch::async, [] { return hv::SdlAudioBackend::openOrSilent(); });
    // The music's synthesiser and soundfont load beside them too; the music
    // plays through the built-in synthesiser until they are ready.
    hv::MusicSynth::startLoading();
    auto joinAudio = [&] {
        if (audio.valid()) engine->addBackend(audio.get());
    };
    engine->scenes().load(0);

    Clock::time_point last = Clock::now();
    const Clock::time_point start = last;
    const double cpuAtStart = process::cpuSeconds();
    int frames = 0;
    hv::FramePacer pacer;
    while (!hv::Application::quitRequested()) {
        Clock::time_point now = Clock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // The first frame has no previous one: it takes the fixed frame time.
        engine->frame(frames == 0 ? engine->fixedFrameTime() : std::clamp(dt, 0.f, kMaxFrameSeconds));
        ++frames;
        if (audio.valid() && audio.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            joinAudio();
        if (!cmd.screenshot.empty() && frames >= std::max(cmd.frames, 1)) {
            joinAudio();
            return writeShot(*engine, *window, cmd.screenshot) ? 0 : 1;
        }
        if (paced) pacer.wait(window->minimised() ? kHiddenFrameRate : hv::Screen::frameRate());
    }
    joinAudio();
    // What the session cost, for the pacing figures.
    double wall = std::chrono::duration<double>(Clock::now() - start).count();
    char line[160];
    std::snprintf(line, sizeof line, "%d frames in %.1f s: %.0f per second, %.2f processor seconds a second",
                  frames, wall, frames / std::max(wall, 1e-3),
                  (process::cpuSeconds() - cpuAtStart) / std::max(wall, 1e-3));
    hv::Log::info(line);
    return 0;
}

}  // namespace

std::unique_ptr<hv::GlRenderBackend> openGameWindow(const CommandLine& cmd, bool paced) {
    std::string error;
    hv::GlRenderBackend::Options options;
    GameIcon icon = GameIcon::paint(64);
    options.icon = std::move(icon.rgba);
    options.iconSize = icon.size;
    if (cmd.width > 0) {
        options.width = cmd.width;
        options.height = cmd.height;
    }
    options.paced = paced;
    auto gl = hv::GlRenderBackend::create(options, error);
    if (!gl)
        std::cerr << "haulvarn: cannot open the game window: " << error
                  << "\n  (without a display, try: haulvarn --headless --demo)\n";
    return gl;
}

int runWindowed(const CommandLine& cmd) {
    int status = playWindowed(cmd);
    char line[96];
    std::snprintf(line, sizeof line, "peak resident memory %.0f MiB", process::peakResidentMiB());
    hv::Log::info(line);
    return status;
}

int runHeadlessScreenshot(const CommandLine& cmd) {
    auto engine = makeEngine(cmd, true);
    std::string error;
    hv::GlRenderBackend::Options o;
    o.offscreen = true;
    auto gl = hv::GlRenderBackend::create(o, error);
    if (!gl) {
        std::cerr << "haulvarn: --screenshot needs an offscreen GL 3.3 context: " << error << "\n";
        return 2;
    }
    hv::GlRenderBackend* shot = gl.get();
    engine->addBackend(std::move(gl));
    engine->scenes().load(0);
    engine->runFrames(std::max(cmd.frames, 1));
    return writeShot(*engine, *shot, cmd.screenshot) ? 0 : 1;
}
