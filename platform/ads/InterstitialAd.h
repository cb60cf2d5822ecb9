#pragma once
// A full-screen interstitial of the first network. Notifications (main
// thread, from the house server's queue): onAdLoaded when a load completes,
// onAdClosed when the shown ad leaves the screen. A shown ad is used up; the
// next one needs a new load. Must not outlive the engine.
#include <string>

#include "platform/ads/AdEvent.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/FirstNetworkAd.h"

namespace hv {

class InterstitialAd : private FirstNetworkAd {
public:
    explicit InterstitialAd(std::string adUnitId);

    // A load to an ad that is already loaded keeps it. A load that cannot be
    // served says why in one log line.
    void loadAd(const AdRequest& request);
    bool isLoaded() const { return unitHasAd(); }
    // Does nothing (one log line) when no ad is loaded.
    void show();
    const std::string& adUnitId() const { return m_adUnitId; }

    AdEvent<> onAdLoaded;
    AdEvent<> onAdClosed;

private:
    void adLoaded(AdUnit& unit) override { onAdLoaded.emit(); }
    void adFinished(AdUnit& unit, AdFinish result) override { onAdClosed.emit(); }

    std::string m_adUnitId;
};

}  // namespace hv
