#include "app/HeadlessRuns.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "platform/analytics/PrintEvents.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "scenes/SceneList.h"
#include "scripting/ScenarioRunner.h"
#include "scripting/SceneProbe.h"

namespace {

// A data folder that lives as long as the run: scripts start from an empty
// store unless --data-dir names one.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "haulvarn-XXXXXX").string();
        if (mkdtemp(pattern.data())) m_path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

std::unique_ptr<hv::Engine> makeEngine(const CommandLine& cmd, const std::filesystem::path& dataDir) {
    hv::Engine::Options o;
    o.headless = true;
    o.dataDir = dataDir;
    o.seed = cmd.seed;
    auto engine = std::make_unique<hv::Engine>(o);
    registerScenes(engine->scenes());
    return engine;
}

int runScenarioText(const CommandLine& cmd, const ScenarioScript& script) {
    ScratchDir scratch;
    std::filesystem::path dir = cmd.dataDir.empty() ? scratch.path() : std::filesystem::path(cmd.dataDir);
    if (dir.empty()) {
        std::cerr << "haulvarn: cannot make a temporary data folder\n";
        return 2;
    }
    auto engine = makeEngine(cmd, dir);
    probe::enterScriptMode();
    ScenarioRunner runner(*engine, std::cout);
    int failures = runner.run(script);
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

int runAutoplay(const CommandLine& cmd) {
    std::cerr << "haulvarn: --autoplay " << cmd.autoplay << ": the autopilot is not available yet\n";
    return 2;
}

int runDemo(const CommandLine& cmd) {
    // Walks through the scenes as a player would and prints what happens.
    static const char* kDemo = R"(
load 0
wait 2
print pref TruckNo
expect scene MainMenu
load GamePlay
wait 1
expect scene GamePlay
load MainMenu
expect scene MainMenu
)";
    std::cout << "Haulvarn headless demo\n";
    return runScenarioText(cmd, parseScenario("demo", kDemo));
}

int runWindowed(const CommandLine& cmd) {
    std::cerr << "haulvarn: the windowed game is not built yet; playing the headless demo\n";
    return runDemo(cmd);
}

int printStoredEvents(const CommandLine& cmd) {
    std::filesystem::path dir =
        cmd.dataDir.empty() ? hv::Application::defaultDataPath() : std::filesystem::path(cmd.dataDir);
    return hv::printEvents(std::cout, dir);
}
