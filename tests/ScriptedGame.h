#pragma once
// The game as a scenario script meets it, inside a test: a headless engine
// on `dataDir` with the game's scene list, the ad networks in script mode
// (every unit starts empty) and a scenario runner that writes to out().
#include <cstdint>
#include <filesystem>
#include <memory>
#include <sstream>

#include "platform/core/Engine.h"
#include "scripting/ScenarioRunner.h"

namespace hvtest {

class ScriptedGame {
public:
    explicit ScriptedGame(const std::filesystem::path& dataDir,
                          std::uint64_t seed = hv::Engine::Options{}.seed);

    hv::Engine& engine() { return m_engine; }
    ScenarioRunner& runner() { return *m_runner; }
    // Everything the runner printed so far.
    std::string out() const { return m_out.str(); }

private:
    hv::Engine m_engine;
    std::ostringstream m_out;
    std::unique_ptr<ScenarioRunner> m_runner;
};

}  // namespace hvtest
