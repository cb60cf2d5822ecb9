#pragma once
// The first network's one rewarded-video service of the application (take it
// from FirstAdNetwork::rewardBasedVideo()). Loads name the ad unit id; the
// service then holds that unit's video. Notifications (main thread, from the
// house server's queue): loaded, failed to load (message), opening, started,
// rewarded (type and amount, only for a video watched to the end) and closed.
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/FirstNetworkAd.h"

namespace hv {

class RewardBasedVideoAd : private FirstNetworkAd {
public:
    explicit RewardBasedVideoAd(FirstAdNetwork& network);

    // A load while a video is loaded keeps it. A load that cannot be served
    // is reported through onAdFailedToLoad.
    void loadAd(const AdRequest& request, const std::string& adUnitId);
    bool isLoaded() const { return unitHasAd(); }
    // Does nothing (one log line) when no video is loaded.
    void show();

    AdEvent<> onAdLoaded;
    AdEvent<const std::string&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<> onAdStarted;
    AdEvent<> onAdClosed;
    AdEvent<const Reward&> onAdRewarded;

private:
    void adLoaded(AdUnit& unit) override { onAdLoaded.emit(); }
    void adFailedToLoad(AdUnit& unit, const std::string& message) override { onAdFailedToLoad.emit(message); }
    void adOpened(AdUnit& unit) override { onAdOpening.emit(); }
    void adStarted(AdUnit& unit) override { onAdStarted.emit(); }
    void adFinished(AdUnit& unit, AdFinish result) override;
};

}  // namespace hv
