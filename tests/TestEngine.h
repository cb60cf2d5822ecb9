#pragma once
// A headless engine for unit tests: in-memory store, log echo off, a scene
// built by the given function and loaded (creation steps done).
#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace hvtest {

// A fresh, empty folder below $HAULVARN_TEST_TMP (or the system's temp folder).
std::filesystem::path freshDir(const std::string& name);

class TestEngine {
public:
    explicit TestEngine(std::function<void(hv::Scene&)> build = {}, bool persistentStore = false);
    ~TestEngine();

    hv::Engine& engine() { return *m_engine; }
    hv::Scene& scene() { return *m_engine->scene(); }
    void frames(int n) { m_engine->runFrames(n); }
    // Runs frames covering `seconds` of unscaled time at the fixed frame time.
    void seconds(float s);
    // Log lines since the fixture was made, joined with newlines.
    std::string logText() const;
    const std::filesystem::path& dataDir() const { return m_dir; }

private:
    std::filesystem::path m_dir;
    std::uint64_t m_logStart;
    std::unique_ptr<hv::Engine> m_engine;
};

}  // namespace hvtest
