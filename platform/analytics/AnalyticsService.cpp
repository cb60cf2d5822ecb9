#include "platform/analytics/AnalyticsService.h"

#include <unistd.h>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace hv {

namespace fs = std::filesystem;

AnalyticsService::AnalyticsService(const fs::path& dataDir)
    : m_dataDir(dataDir), m_store(AnalyticsEventStore::open(dataDir)) {}

AnalyticsService::~AnalyticsService() { waitForDependencyChecks(); }

AnalyticsService& AnalyticsService::current() {
    Engine& engine = Engine::current();
    if (auto* service = engine.findBackend<AnalyticsService>()) return *service;
    auto service = std::make_unique<AnalyticsService>(Application::dataPath());
    AnalyticsService& ref = *service;
    engine.addBackend(std::move(service));
    return ref;
}

DependencyStatus AnalyticsService::checkFolder(const fs::path& dir) {
    if (dir.empty()) return DependencyStatus::UnavailableInvalid;
    std::error_code ec;
    fs::create_directories(dir, ec);  // the repair: a missing folder is made
    if (ec || !fs::is_directory(dir, ec)) return DependencyStatus::UnavailableMissing;
    if (::access(dir.c_str(), W_OK | X_OK) != 0) return DependencyStatus::UnavailablePermission;
    return DependencyStatus::Available;
}

void AnalyticsService::checkAndFixDependenciesAsync(DependencyCallback then) {
    auto check = std::make_unique<Check>();
    check->then = std::move(then);
    Check* c = check.get();
    // The worker gets copies only; it touches nothing else of the service.
    check->worker = std::thread([c, dir = m_dataDir, forced = m_forcedOutcome] {
        c->status = forced ? *forced : checkFolder(dir);
        c->done.store(true, std::memory_order_release);
    });
    m_checks.push_back(std::move(check));
}

void AnalyticsService::waitForDependencyChecks() {
    for (auto& c : m_checks)
        if (c->worker.joinable()) c->worker.join();
}

void AnalyticsService::logEvent(const std::string& name) { logEvent(name, {}); }

void AnalyticsService::logEvent(const std::string& name, const std::vector<AnalyticsParameter>& params) {
    if (name.empty()) {
        Log::warning("analytics: an event without a name was not logged");
        return;
    }
    m_store->record(AnalyticsEventStore::kSourceGame, name, params);
}

void AnalyticsService::pollInput(Input&) {
    // Headless, game time runs ahead of the clock: a check's outcome comes
    // at the first poll after it started, however the worker is scheduled,
    // so scripts and replays see it on the same frame every time.
    if (Application::isHeadless()) waitForDependencyChecks();
    // Take the ended checks out first: a continuation may start a new one.
    std::vector<std::unique_ptr<Check>> ended;
    for (auto it = m_checks.begin(); it != m_checks.end();) {
        if ((*it)->done.load(std::memory_order_acquire)) {
            if ((*it)->worker.joinable()) (*it)->worker.join();
            ended.push_back(std::move(*it));
            it = m_checks.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& c : ended)
        if (c->then) c->then(c->status);
}

}  // namespace hv
