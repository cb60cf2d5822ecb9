/*
 * Forwards a run's requests to the ad layer, the analytics and the minimap. Each ad request looks
 * the ad layer up afresh through one helper, which logs the request if it has to be dropped; a
 * missing minimap is passed over silently. This class keeps nothing between calls, so it asks for
 * no set-up.
 */
#include "play/RunServices.h"

#include <string>

#include "platform/analytics/EngineAnalytics.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/packages/Minimap.h"
#include "services/AdsManager.h"
#include "services/LevelEvents.h"

namespace {

// The ad layer, or nullptr with one line saying the request is dropped.
AdsManager* ads(const char* request) {
    AdsManager* a = AdsManager::Instance();
    if (!a) hv::Log::warning(std::string("no AdsManager loaded: ") + request + " dropped");
    return a;
}

}  // namespace

void RunServices::showBanner() {
    if (auto* a = ads("ShowRectBanner")) a->ShowRectBanner();
}

void RunServices::hideBanner() {
    if (auto* a = ads("HideRectBanner")) a->HideRectBanner();
}

void RunServices::showInterstitial() {
    if (auto* a = ads("ShowAnyInterstitial")) a->ShowAnyInterstitial();
}

// Whatever is not DoubleCoin becomes the night-mode reward, so a third Reward value would need a
// case of its own here.
void RunServices::showRewardVideo(Reward reward) {
    auto type = reward == Reward::DoubleCoin ? AdsManager::RewardType::reward_DoubleCoin
                                             : AdsManager::RewardType::reward_Night_Mode_GamePlay;
    if (auto* a = ads("ShowAnyRewardVideo")) a->ShowAnyRewardVideo(type);
}

void RunServices::logLevelEvent(const char* prefix) { LevelEvents::log(prefix); }

void RunServices::sendLevelComplete(int levelIndex) { hv::EngineAnalytics::levelComplete(levelIndex); }

void RunServices::followOnMinimap(hv::GameObject* minimapObject, hv::GameObject* target) {
    // A null object and an object without a Minimap both leave `map` null, so one test covers the
    // two.
    if (auto* map = minimapObject ? minimapObject->getComponent<hv::Minimap>() : nullptr)
        map->setTarget(target);
}

void RunServices::showOnMinimap(hv::GameObject* minimapObject, hv::GameObject* item) {
    if (auto* map = minimapObject ? minimapObject->getComponent<hv::Minimap>() : nullptr)
        map->setCurrentItem(item);
}

void RunServices::hideMinimapMarker(hv::Scene& scene) {
    if (auto* map = scene.findObjectOfType<hv::Minimap>()) map->hideCurrentItemMarker();
}
