#include "services/LevelEvents.h"

#include "platform/analytics/AnalyticsService.h"
#include "platform/store/PrefKeys.h"
#include "platform/store/Prefs.h"

std::string LevelEvents::name(const char* prefix) {
    return std::string(prefix) + std::to_string(hv::Prefs::instance()->GetInt(hv::keys::kStartTruckLevel, 0));
}

void LevelEvents::log(const char* prefix) { hv::AnalyticsService::current().logEvent(name(prefix)); }
