/*
 * Records level completion directly in the current engine's event store, because logEvent() would
 * mark it with the game source.
 */
#include "platform/analytics/EngineAnalytics.h"

#include "platform/analytics/AnalyticsService.h"

namespace hv {

void EngineAnalytics::levelComplete(int levelIndex) {
    AnalyticsService::current().store().record(AnalyticsEventStore::kSourceEngine, kLevelComplete,
                                               {{kLevelIndex, levelIndex}});
}

}  // namespace hv
