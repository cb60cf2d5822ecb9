#pragma once
// The analytics service of one engine: logs events by name, with or without
// 64-bit integer parameters, into the local event store in the data folder,
// and checks its dependencies on a background thread. Installed into the
// current engine on first use and owned by it.
//
// Threads: everything here is called on the main thread. The dependency
// check alone runs on a worker thread; its outcome is handed back and the
// continuation runs on the main thread, in the input step of the first frame
// after the check has ended. Events are recorded at once whether or not a
// check has run or succeeded.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/analytics/AnalyticsEventStore.h"
#include "platform/analytics/AnalyticsTypes.h"
#include "platform/core/Engine.h"

namespace hv {

class AnalyticsService : public EngineBackend {
public:
    // Predefined names.
    static constexpr const char* kEventLevelStart = "level_start";
    static constexpr const char* kEventLevelEnd = "level_end";
    static constexpr const char* kParameterLevel = "level";

    // Opens DATA_DIR/analytics.db (see AnalyticsEventStore for failures).
    explicit AnalyticsService(const std::filesystem::path& dataDir);
    // Waits for checks still running; their continuations are dropped.
    ~AnalyticsService() override;
    AnalyticsService(const AnalyticsService&) = delete;
    AnalyticsService& operator=(const AnalyticsService&) = delete;

    // The service of the current engine, installed on first use with the
    // engine's data folder.
    static AnalyticsService& current();

    using DependencyCallback = std::function<void(DependencyStatus)>;
    // Checks that the data folder exists (creating it if it can) and can be
    // written, on a worker thread, and returns at once. `then` gets the
    // outcome on the main thread.
    void checkAndFixDependenciesAsync(DependencyCallback then);
    // For tests: the outcome that later checks report instead of looking
    // (nullopt: look). The outcome still travels through the worker thread.
    void setDependencyCheckOutcome(std::optional<DependencyStatus> outcome) { m_forcedOutcome = outcome; }
    // Blocks until the checks started so far have ended, so that their
    // continuations run in the next frame (tests; never needed in the game).
    void waitForDependencyChecks();

    // The default application handle, valid as long as the service.
    const AnalyticsApp& defaultInstance() const { return m_app; }

    // An empty name is refused with a warning line.
    void logEvent(const std::string& name);
    void logEvent(const std::string& name, const std::vector<AnalyticsParameter>& params);

    AnalyticsEventStore& store() { return *m_store; }

    // Runs the continuations of ended checks.
    void pollInput(Input& input) override;

private:
    struct Check {
        std::thread worker;
        DependencyCallback then;
        std::atomic<bool> done{false};
        DependencyStatus status = DependencyStatus::UnavailableOther;  // written before `done`
    };
    static DependencyStatus checkFolder(const std::filesystem::path& dir);

    std::filesystem::path m_dataDir;
    std::unique_ptr<AnalyticsEventStore> m_store;
    AnalyticsApp m_app{"[DEFAULT]"};
    std::optional<DependencyStatus> m_forcedOutcome;
    std::vector<std::unique_ptr<Check>> m_checks;
};

}  // namespace hv
