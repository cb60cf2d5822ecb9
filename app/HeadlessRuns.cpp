/*
 * Runs scripts, the demo and the stored event listing without a window, and returns each outcome
 * as an exit status. A script is loaded and checked first; only then is a data folder chosen, an
 * engine built and the recorders attached, all before the first command runs. The demo merely
 * rewrites the options and hands them to the autoplay run.
 */
#include "app/HeadlessRuns.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/ScratchDir.h"
#include "platform/analytics/PrintEvents.h"
#include "platform/audio/MusicSynth.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/audio/WavFile.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/Screen.h"
#include "replay/RunRecorder.h"
#include "scenes/SceneList.h"
#include "scripting/ScenarioRunner.h"
#include "scripting/SceneProbe.h"

namespace {

std::unique_ptr<hv::Engine> makeEngine(const CommandLine& cmd, const std::filesystem::path& dataDir) {
    hv::Engine::Options o;
    o.headless = true;
    o.dataDir = dataDir;
    o.seed = cmd.seed;
    auto engine = std::make_unique<hv::Engine>(o);
    registerScenes(engine->scenes());
    if (cmd.width > 0) hv::Screen::setSize(cmd.width, cmd.height);
    return engine;
}

int runScenarioText(const CommandLine& cmd, const ScenarioScript& script) {
    // Declared before the engine so that it is destroyed after it: the folder goes only once the
    // engine has. It is made even when --data-dir is given, and then stays unused.
    ScratchDir scratch;
    std::filesystem::path dir = cmd.dataDir.empty() ? scratch.path() : std::filesystem::path(cmd.dataDir);
    if (dir.empty()) {
        std::cerr << "haulvarn: cannot make a temporary data folder\n";
        return 2;
    }
    auto engine = makeEngine(cmd, dir);
    RunRecorder::install(*engine);
    hv::SilentAudioBackend* recorder = nullptr;
    if (!cmd.recordAudio.empty()) {
        // What a player would hear: the real soundfont, loaded before the run.
        hv::MusicSynth::loadNow();
        auto backend = std::make_unique<hv::SilentAudioBackend>();
        // Taken before the move below empties the owning pointer. It stays null without
        // --record-audio, which the check after the run relies on.
        recorder = backend.get();
        recorder->record(true);
        engine->addBackend(std::move(backend));
    }
    probe::enterScriptMode();
    ScenarioRunner runner(*engine, std::cout);
    int failures = runner.run(script);
    if (recorder) {
        std::string error;
        if (!hv::WavFile::writeStereo(cmd.recordAudio, recorder->recording().output,
                                      hv::SilentAudioBackend::kSampleRate, error)) {
            std::cerr << "haulvarn: " << error << "\n";
            return 2;
        }
        std::cout << "recorded "
                  << recorder->recording().output.size() / 2 / hv::SilentAudioBackend::kSampleRate << " s to "
                  << cmd.recordAudio << "\n";
    }
    // A failed WAV write has already returned 2 by here, even if the script had failures too.
    return failures == 0 ? 0 : 1;
}

}  // namespace

int runScript(const CommandLine& cmd) {
    auto script = loadScenario(cmd.script);
    if (!script.error.empty()) {
        std::cerr << "haulvarn: " << cmd.script << ": " << script.error << "\n";
        return 2;
    }
    return runScenarioText(cmd, script);
}

int runDemo(const CommandLine& cmd) {
    // The autopilot plays career level 1 from the menu, as a player would.
    std::cout << "Haulvarn headless demo\n";
    // The seed, data folder and other options carry over; an --autoplay text is replaced.
    CommandLine demo = cmd;
    demo.autoplay = "career:1";
    return runAutoplay(demo);
}

int printStoredEvents(const CommandLine& cmd) {
    // Without --data-dir this reads the default data folder, where a script would start from a
    // scratch one.
    std::filesystem::path dir =
        cmd.dataDir.empty() ? hv::Application::defaultDataPath() : std::filesystem::path(cmd.dataDir);
    return hv::printEvents(std::cout, dir);
}
