// The frame-time benchmark: the busiest career level (the most colliders
// once driving has begun, the same pick as the headless gameplay
// benchmarks) by day, past its opening with the driving HUD up, drawn at
// 1280 x 720 while BenchCameraPath flies the camera once around it, with
// the game running as in play (physics, every component) at the fixed
// frame time. Each frame's wall time, from the start of its step to the end
// of its swap, goes into the percentiles. A scratch data folder keeps the
// player's saves out of it.
#include "app/BenchRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <numeric>
#include <vector>

#include "app/BenchCameraPath.h"
#include "menu/GraphicsSettings.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/store/Prefs.h"
#include "play/GameManager.h"
#include "play/Progression.h"
#include "scenes/SceneList.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kWarmupFrames = 120;
constexpr int kMeasuredFrames = int(BenchCameraPath::kLoopSeconds * 60);

// Starts career level `level` by day as the menu would, then goes past the
// opening as a player does (cut-scene skipped, briefing and instruction
// panel closed), so that the level's content and the driving HUD are up.
// Runs one second of play; false when the gameplay scene did not come up.
bool startDriving(hv::Engine& engine, int level) {
    auto& prefs = engine.prefs();
    RunSelection run = Progression::shipped().run(RunMode::Career, level);
    run.light = DayNight::Day;
    run.store(prefs);
    engine.scenes().load("GamePlay");
    engine.runFrames(2);
    GameManager* gm = GameManager::gm;
    if (!engine.scene() || engine.scene()->name() != "GamePlay" || !gm) return false;
    gm->cutscenoff();
    gm->canvason();
    gm->instructionfalse();
    engine.runFrames(60);
    return true;
}

// What makes a level busy: its active colliders once driving has begun
// (truck, cargo, traffic, pedestrians, zones).
int colliderCount(const hv::Scene& scene) { return int(scene.findObjectsOfType<hv::Collider>().size()); }

double percentile(const std::vector<double>& sorted, double p) {
    if (sorted.empty()) return 0;
    auto i = std::size_t(std::min<double>(double(sorted.size() - 1), p * double(sorted.size())));
    return sorted[i];
}

// Runs the benchmark with its data in `dataDir`; returns the exit status.
int measure(const CommandLine& cmd, const std::filesystem::path& dataDir) {
    hv::Engine::Options o;
    o.headless = cmd.headless;
    o.dataDir = dataDir;
    o.seed = cmd.seed;
    hv::Engine engine(o);
    registerScenes(engine.scenes());
    std::string error;
    hv::GlRenderBackend::Options go;
    go.offscreen = cmd.headless;
    go.paced = false;
    auto gl = hv::GlRenderBackend::create(go, error);
    if (!gl) {
        std::cerr << "haulvarn: --bench needs a GL 3.3 context: " << error << "\n";
        return 2;
    }
    hv::GlRenderBackend* backend = gl.get();
    engine.addBackend(std::move(gl));
    engine.addBackend(std::make_unique<hv::SilentAudioBackend>());

    int busiest = 1, most = -1;
    for (int level = 1; level <= GameManager::kLevels; ++level) {
        if (!startDriving(engine, level)) continue;
        int n = colliderCount(*engine.scene());
        if (n > most) most = n, busiest = level;
    }
    if (!startDriving(engine, busiest)) {
        std::cerr << "haulvarn: --bench: the gameplay scene does not load\n";
        return 2;
    }
    hv::Scene* scene = engine.scene();
    scene->createObject("benchCameraPath").addComponent<BenchCameraPath>().fitTo(*scene);

    auto frame = [&] {
        engine.frame(engine.fixedFrameTime());
        // Offscreen the engine does not ask for frames: draw one each step.
        if (backend->offscreen() && engine.scene())
            backend->present(*engine.scene(), engine.fixedFrameTime());
    };
    for (int i = 0; i < kWarmupFrames; ++i) frame();
    // With --screenshot, the first measured frame as a picture: what the
    // figures are of.
    if (!cmd.screenshot.empty() && engine.scene() &&
        !backend->screenshot(*engine.scene(), cmd.screenshot, error))
        std::cerr << "haulvarn: --bench --screenshot " << cmd.screenshot << ": " << error << "\n";
    std::vector<double> ms;
    ms.reserve(kMeasuredFrames);
    long long drawCalls = 0, triangles = 0;
    // Marks around the measured path, as they happen, for a tool that
    // samples the frame rate from outside (scripts/measure) to count what
    // falls between them alone.
    std::printf("bench: measuring career level %d\n", busiest);
    std::fflush(stdout);
    // SDL turns an interrupt into a quit request: stop early and report.
    for (int i = 0; i < kMeasuredFrames && !hv::Application::quitRequested(); ++i) {
        auto t0 = Clock::now();
        frame();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        drawCalls += backend->sceneStats().drawCalls;
        triangles += backend->sceneStats().triangles;
    }
    std::printf("bench: measured\n");
    std::fflush(stdout);
    if (ms.empty()) return 1;
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    hv::Vec2 size = backend->displaySize();
    auto frames = (long long)ms.size();
    std::printf("Haulvarn bench: career level %d (%d colliders), %d x %d %s, %lld frames\n", busiest, most,
                int(size.x), int(size.y), backend->offscreen() ? "offscreen" : "window", frames);
    std::printf("frame time: mean %.2f ms (%.0f fps)  p50 %.2f  p90 %.2f  p99 %.2f  max %.2f ms\n", mean,
                mean > 0 ? 1000.0 / mean : 0.0, percentile(sorted, 0.5), percentile(sorted, 0.9),
                percentile(sorted, 0.99), sorted.back());
    std::printf("per frame: %lld draw calls, %lld triangles\n", drawCalls / frames, triangles / frames);
    std::printf("graphics: %s (the stored setting)\n", GraphicsSettings::low() ? "low" : "high");
    return 0;
}

}  // namespace

int runBench(const CommandLine& cmd) {
    if (!cmd.dataDir.empty()) return measure(cmd, cmd.dataDir);
    std::string pattern = (std::filesystem::temp_directory_path() / "haulvarn-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::cerr << "haulvarn: --bench: cannot make a temporary data folder\n";
        return 2;
    }
    int status = measure(cmd, pattern);
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
    return status;
}
