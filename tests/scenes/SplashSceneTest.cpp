// The first scene of the game: it brings the analytics start-up check, which
// runs once per start of the game and logs its outcome once, whatever the
// outcome and however often the scenes are loaded afterwards.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "TestEngine.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "scenes/SceneList.h"
#include "services/AnalyticsInitialization.h"

namespace {

struct Outcome {
    hv::DependencyStatus status;
    const char* line;
    hv::LogLevel level;
};

int linesWith(std::uint64_t from, const Outcome& o) {
    int n = 0;
    for (const auto& l : hv::Log::since(from))
        if (l.text.find(o.line) != std::string::npos) {
            EXPECT_EQ(l.level, o.level) << l.text;
            ++n;
        }
    return n;
}

TEST(SplashScene, AStartOfTheGameLogsTheAnalyticsCheckOnce) {
    const Outcome outcomes[] = {
        {hv::DependencyStatus::Available, "Analytics dependencies are available", hv::LogLevel::Info},
        {hv::DependencyStatus::UnavailableMissing,
         "Could not resolve all analytics dependencies: UnavailableMissing", hv::LogLevel::Error},
    };
    for (const Outcome& o : outcomes) {
        auto dir = hvtest::freshDir("splash");
        hv::Log::setEcho(false);
        auto from = hv::Log::nextSeq();
        {
            hv::Engine::Options opts;
            opts.dataDir = dir;
            opts.openStore = false;
            hv::Engine engine(opts);
            registerScenes(engine.scenes());
            auto& service = hv::AnalyticsService::current();
            service.setDependencyCheckOutcome(o.status);

            engine.scenes().load(0);
            engine.runFrames(2);  // built, and its first frame starts the check
            service.waitForDependencyChecks();
            engine.runFrames(1);  // the outcome is handed back on the main thread
            EXPECT_EQ(linesWith(from, o), 1) << o.line;

            // The menu, a run and the first scene again: no second check.
            for (const char* scene : {"MainMenu", "GamePlay", "Splash", "MainMenu"}) {
                engine.scenes().load(scene);
                engine.runFrames(3);
                service.waitForDependencyChecks();
                engine.runFrames(1);
                EXPECT_EQ(engine.scene()->findObjectsOfType<AnalyticsInitialization>().size(), 1u) << scene;
            }
            EXPECT_EQ(linesWith(from, o), 1) << o.line;
            auto* init = engine.scene()->findObjectOfType<AnalyticsInitialization>();
            ASSERT_NE(init, nullptr);
            EXPECT_EQ(init->app != nullptr, o.status == hv::DependencyStatus::Available);
        }
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
}

}  // namespace
