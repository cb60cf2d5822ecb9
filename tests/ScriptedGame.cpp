#include "ScriptedGame.h"

#include "scenes/SceneList.h"
#include "scripting/SceneProbe.h"

namespace hvtest {
namespace {

hv::Engine::Options optionsFor(const std::filesystem::path& dataDir, std::uint64_t seed) {
    hv::Engine::Options o;
    o.dataDir = dataDir;
    o.seed = seed;
    return o;
}

}  // namespace

ScriptedGame::ScriptedGame(const std::filesystem::path& dataDir, std::uint64_t seed)
    : m_engine(optionsFor(dataDir, seed)) {
    registerScenes(m_engine.scenes());
    probe::enterScriptMode();
    // Made last, so that its log expectations start after the set-up.
    m_runner = std::make_unique<ScenarioRunner>(m_engine, m_out);
}

}  // namespace hvtest
