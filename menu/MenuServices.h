#pragma once
// The menu's calls into the ad layer and analytics, in one place: each asks
// the single AdsManager (or the analytics service) and relies on no result.
// Without an ad layer in the loaded scenes a request is dropped with one
// warning line, as a missing ad would be.
#include "services/AdsManager.h"

namespace menuservices {

void showAnyInterstitial();
void showRectBanner();
void hideRectBanner();
void showAnyRewardVideo(AdsManager::RewardType kind);
// An analytics event by name, without parameters.
void logEvent(const char* name);

}  // namespace menuservices
