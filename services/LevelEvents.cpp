/*
 * Reads the run selection afresh for each event name, so a changed level shows in the next event.
 */
#include "services/LevelEvents.h"

#include "platform/analytics/AnalyticsService.h"
#include "play/RunSelection.h"

std::string LevelEvents::name(const char* prefix) {
    return std::string(prefix) + std::to_string(RunSelection::read().level.value_or(0));
}

void LevelEvents::log(const char* prefix) { hv::AnalyticsService::current().logEvent(name(prefix)); }
