// Fuzzes the scenario runner with the game's real scene list: random
// scripts load the menu and the gameplay scene, press buttons, call
// operations, set store values and drive, and nothing they do may crash the
// runner, the scenes or their components. A failed command is fine (the
// runner reports it); a crash is not.
//
// Each input runs on a fresh headless engine with an in-memory store. Only
// commands with a small cost are kept, so that an input takes a fraction of
// a second: at most kMaxLines lines, frame counts and waits of at most a
// couple of seconds, no autopilot and no screenshots.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "scenes/SceneList.h"
#include "scripting/ScenarioRunner.h"
#include "scripting/ScenarioScript.h"
#include "scripting/SceneProbe.h"

namespace {

constexpr std::size_t kMaxLines = 24;
constexpr float kMaxSeconds = 2.f;
constexpr int kMaxFrames = 120;
constexpr int kMaxLoads = 3;  // building the gameplay scene is the costly step

// Discards the runner's report.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

bool number(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return end && *end == '\0' && !s.empty();
}

// Whether running `w` stays cheap; anything else is dropped from the input.
bool cheap(const std::vector<std::string>& w, int& loads) {
    const std::string& cmd = w[0];
    float v = 0;
    if (cmd == "autopilot" || cmd == "screenshot") return false;
    if (cmd == "load") return ++loads <= kMaxLoads;
    if (cmd == "frames") return w.size() == 2 && number(w[1], v) && v <= kMaxFrames;
    if (cmd == "wait") return w.size() == 2 && number(w[1], v) && v <= kMaxSeconds;
    if (cmd == "drive") return w.size() == 4 && number(w[3], v) && v <= kMaxSeconds;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::filesystem::path dir = fuzz::scratchDir("runner");
    const ScenarioScript script =
        parseScenario("fuzz.scenario", std::string(reinterpret_cast<const char*>(data), size));

    hv::Engine::Options options;
    options.dataDir = dir;
    options.openStore = false;
    auto engine = std::make_unique<hv::Engine>(options);
    registerScenes(engine->scenes());
    probe::enterScriptMode();

    NullBuffer discard;
    std::ostream out(&discard);
    ScenarioRunner runner(*engine, out);
    std::size_t ran = 0;
    int loads = 0;
    for (const auto& line : script.lines) {
        if (ran == kMaxLines) break;
        if (!cheap(line.words, loads)) continue;
        ++ran;
        try {
            runner.execute(line);
        } catch (const std::exception&) {
            // The runner turns these into a failed command; so do we.
        }
    }
    engine.reset();
    fuzz::emptyDir(dir);
    return 0;
}
