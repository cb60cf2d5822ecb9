// Start-up of the analytics service and the level event names.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/GameObject.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"
#include "services/AnalyticsInitialization.h"
#include "services/LevelEvents.h"

namespace {

using hv::DependencyStatus;

// Starts the analytics component in a fresh TestEngine and reads back what it leaves: the handle
// in app, the log lines and the events in the service's store. The dependency check spans two
// frames here: the first starts it, and its result reaches the component on a later one. Events
// take a separate path and are stored whatever the check says. The level event names are tested
// apart from the component, through the stored prefs alone.
TEST(AnalyticsInitialization, TheCheckEndsInAHandleOrAnErrorLineWithTheStatusName) {
    struct Case {
        DependencyStatus outcome;
        bool handle;
        const char* line;
    } cases[] = {
        {DependencyStatus::Available, true, "Analytics dependencies are available"},
        {DependencyStatus::UnavailableMissing, false,
         "Could not resolve all analytics dependencies: UnavailableMissing"},
        {DependencyStatus::UnavailablePermission, false,
         "Could not resolve all analytics dependencies: UnavailablePermission"},
    };
    for (const auto& c : cases) {
        AnalyticsInitialization* init = nullptr;
        hvtest::TestEngine t([&](hv::Scene& s) {
            init = &s.createObject("AnalyticsInitialization").addComponent<AnalyticsInitialization>();
        });
        auto& service = hv::AnalyticsService::current();
        // The outcome has to be set before the first frame, because that frame starts the check.
        service.setDependencyCheckOutcome(c.outcome);
        hv::AnalyticsService::current().logEvent("in_loadingpanel");  // events do not wait for the check
        t.frames(1);                                                  // first frame: the check starts
        // Waiting takes thread timing out of the test: the check is over, yet app must still be
        // null until another frame runs.
        service.waitForDependencyChecks();
        EXPECT_EQ(init->app, nullptr) << "handed back on a later frame";
        t.frames(1);
        EXPECT_EQ(init->app != nullptr, c.handle) << toString(c.outcome);
        auto lines = hv::Log::since(0);
        bool found = false;
        for (auto& l : lines)
            if (l.text.find(c.line) != std::string::npos) {
                found = true;
                EXPECT_EQ(l.level, c.handle ? hv::LogLevel::Info : hv::LogLevel::Error);
            }
        EXPECT_TRUE(found) << c.line;
        // The single event is the one logged before the check, so a failed check loses nothing and
        // start-up adds no event of its own.
        EXPECT_EQ(service.store().events().size(), 1u);
    }
}

TEST(AnalyticsInitialization, LevelStartAndEndLogThePredefinedEventsWithLevelOne) {
    AnalyticsInitialization* init = nullptr;
    hvtest::TestEngine t(
        [&](hv::Scene& s) { init = &s.createObject("a").addComponent<AnalyticsInitialization>(); });
    init->LevelStart();
    init->LevelEnd();
    auto events = hv::AnalyticsService::current().store().events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "level_start");
    EXPECT_EQ(events[0].paramsText, "level=1");
    EXPECT_EQ(events[1].name, "level_end");
    EXPECT_EQ(events[1].paramsText, "level=1");
}

TEST(LevelEvents, NamesCarryTheStoredCareerLevelAtTheMomentOfSending) {
    struct Case {
        // nullopt leaves the key unwritten, which must give the suffix 0.
        std::optional<int> startTruckLevel;
        int parking;
        const char* prefix;
        const char* name;
    } cases[] = {
        {std::nullopt, 0, LevelEvents::kStart, "level_start0"},
        {3, 0, LevelEvents::kStart, "level_start3"},
        {7, 0, LevelEvents::kEnd, "level_end7"},
        {7, 0, LevelEvents::kFailed, "level_failded7"},
        {15, 9, LevelEvents::kStart, "level_start15"},  // parking: still "StartTruckLevel"
    };
    for (const auto& c : cases) {
        // A new engine for each case, since the count of one event below relies on an empty store.
        hvtest::TestEngine t;
        auto* prefs = hv::Prefs::instance();
        if (c.startTruckLevel) prefs->SetInt(keys::kStartTruckLevel, *c.startTruckLevel);
        // The last case stores 15 and 9, so a name built from the parking key would end in 9 and
        // fail.
        prefs->SetInt(keys::kParking, c.parking);
        EXPECT_EQ(LevelEvents::name(c.prefix), c.name);
        LevelEvents::log(c.prefix);
        auto events = hv::AnalyticsService::current().store().events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].name, c.name);
        EXPECT_EQ(events[0].paramsText, "");
    }
}

}  // namespace
