/*
 * Sets up a throwaway engine with a single test scene in a folder of its own, and removes that
 * folder when the fixture ends.
 */
#include "TestEngine.h"

#include <unistd.h>
#include <atomic>
#include <cmath>
#include <cstdlib>

namespace hvtest {

std::filesystem::path freshDir(const std::string& name) {
    static std::atomic<int> counter{0};
    const char* base = std::getenv("HAULVARN_TEST_TMP");
    std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path();
    auto dir = root / ("hv-" + name + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Process ids come round again, so a folder left by an earlier run is cleared first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TestEngine::TestEngine(std::function<void(hv::Scene&)> build, bool persistentStore)
    : m_dir(freshDir("engine")), m_logStart(hv::Log::nextSeq()) {
    hv::Log::setEcho(false);
    hv::Engine::Options o;
    o.dataDir = m_dir;
    o.openStore = persistentStore;
    m_engine = std::make_unique<hv::Engine>(o);
    m_engine->scenes().registerScene("Test", [build](hv::Scene& s) {
        if (build) build(s);
    });
    m_engine->scenes().load(0);
    m_engine->scenes().applyPendingLoad();
}

TestEngine::~TestEngine() {
    // The engine goes first, while its data folder still exists.
    m_engine.reset();
    std::error_code ec;
    std::filesystem::remove_all(m_dir, ec);
}

void TestEngine::seconds(float s) {
    // The 1e-4 absorbs rounding: at a frame time of 0.02, a quotient of 5.00001 gives 5 frames,
    // not 6, while 1.01 s gives 51.
    int n = int(std::ceil(s / m_engine->fixedFrameTime() - 1e-4));
    frames(n);
}

std::string TestEngine::logText() const {
    std::string out;
    for (auto& l : hv::Log::since(m_logStart)) out += l.text + "\n";
    return out;
}

}  // namespace hvtest
