/*
 * Adapts one shared ad object to rewarded video: each load names its unit id, and a load refused
 * up front is reported through the server's queue.
 */
#include "platform/ads/RewardBasedVideoAd.h"

#include "platform/ads/AdUnit.h"
#include "platform/ads/FirstAdNetwork.h"
#include "platform/ads/HouseAdServer.h"
#include "platform/core/Log.h"

namespace hv {

// The network is passed in because its constructor builds this object before the server is
// installed, when FirstAdNetwork::current() would start building another server.
RewardBasedVideoAd::RewardBasedVideoAd(FirstAdNetwork& network)
    : FirstNetworkAd(network, AdFormat::RewardedVideo) {}

void RewardBasedVideoAd::loadAd(const AdRequest&, const std::string& adUnitId) {
    std::string why;
    if (startLoad(adUnitId, why)) return;
    // The service outlives every notification: it belongs to the server.
    network().server().post([this, why] { onAdFailedToLoad.emit(why); });
}

void RewardBasedVideoAd::show() {
    if (!showUnit()) Log::info("rewarded video not shown: no video loaded");
}

void RewardBasedVideoAd::adFinished(AdUnit& unit, AdFinish result) {
    // Rewarded goes out before closed, with the unit's reward as it is now.
    if (result == AdFinish::Completed) onAdRewarded.emit(unit.reward());
    onAdClosed.emit();
}

}  // namespace hv
