/*
 * Loads and shows one interstitial through the base class, which returns failures as values; here
 * they become log lines, and the object can be asked to load again.
 */
#include "platform/ads/InterstitialAd.h"

#include "platform/ads/FirstAdNetwork.h"
#include "platform/core/Log.h"

namespace hv {

InterstitialAd::InterstitialAd(std::string adUnitId)
    : FirstNetworkAd(FirstAdNetwork::current(), AdFormat::Interstitial), m_adUnitId(std::move(adUnitId)) {}

void InterstitialAd::loadAd(const AdRequest&) {
    std::string why;
    if (!startLoad(m_adUnitId, why)) Log::info("interstitial " + m_adUnitId + " not loaded: " + why);
}

void InterstitialAd::show() {
    if (!showUnit()) Log::info("interstitial " + m_adUnitId + " not shown: no ad loaded");
}

}  // namespace hv
