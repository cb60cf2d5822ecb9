/*
 * Runs the analytics dependency check at start and sends the level events. The check answers later
 * through a callback, which stores the default handle in app; the event methods go straight to the
 * service and do not use that handle.
 */
#include "services/AnalyticsInitialization.h"

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Log.h"

void AnalyticsInitialization::start() {
    auto& service = hv::AnalyticsService::current();
    m_alive = std::make_shared<char>();
    // The callback holds a weak pointer because a shared one would keep the token alive itself. If
    // the component is destroyed first, the token has expired and app, which is reached through
    // this, is not written.
    std::weak_ptr<char> alive = m_alive;
    service.checkAndFixDependenciesAsync([this, alive, &service](hv::DependencyStatus status) {
        if (status != hv::DependencyStatus::Available) {
            hv::Log::error(std::string("Could not resolve all analytics dependencies: ") +
                           hv::toString(status));
            return;
        }
        if (!alive.expired()) app = &service.defaultInstance();
        hv::Log::info("Analytics dependencies are available; the analytics service is ready.");
    });
}

void AnalyticsInitialization::LevelStart() {
    hv::AnalyticsService::current().logEvent(hv::AnalyticsService::kEventLevelStart,
                                             {{hv::AnalyticsService::kParameterLevel, 1}});
}

void AnalyticsInitialization::LevelEnd() {
    hv::AnalyticsService::current().logEvent(hv::AnalyticsService::kEventLevelEnd,
                                             {{hv::AnalyticsService::kParameterLevel, 1}});
}

void AnalyticsInitialization::reflect(hv::Reflector& r) {
    r.field("app", [this] { return hv::FieldValue{app ? app->name : std::string()}; });
    auto op = r.ops(*this);
    op("LevelStart", &AnalyticsInitialization::LevelStart);
    op("LevelEnd", &AnalyticsInitialization::LevelEnd);
}
