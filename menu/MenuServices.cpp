/*
 * Passes each menu request straight on to the ad layer or the analytics service and keeps no state
 * in between.
 */
#include "menu/MenuServices.h"

#include <string>

#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Log.h"

namespace menuservices {

namespace {
// Looks the layer up anew for each request, so no pointer is held between calls. On null the
// caller's `if` skips its call; `request` serves only to name it in the warning.
AdsManager* ads(const char* request) {
    AdsManager* layer = AdsManager::Instance();
    if (!layer) hv::Log::warning(std::string("no ad layer is loaded; ") + request + " dropped");
    return layer;
}
}  // namespace

void showAnyInterstitial() {
    if (auto* a = ads("ShowAnyInterstitial")) a->ShowAnyInterstitial();
}

void showRectBanner() {
    if (auto* a = ads("ShowRectBanner")) a->ShowRectBanner();
}

void hideRectBanner() {
    if (auto* a = ads("HideRectBanner")) a->HideRectBanner();
}

void showAnyRewardVideo(AdsManager::RewardType kind) {
    if (auto* a = ads("ShowAnyRewardVideo")) a->ShowAnyRewardVideo(kind);
}

void logEvent(const char* name) { hv::AnalyticsService::current().logEvent(name); }

}  // namespace menuservices
