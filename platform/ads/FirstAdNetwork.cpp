/*
 * Maps ad unit ids to house units and decides whether a load may be served. The constructor binds
 * the test ids, initialize() opens the network, and unitFor() then resolves an id at each load, so
 * a new binding takes effect at the next load.
 */
#include "platform/ads/FirstAdNetwork.h"

#include "platform/ads/HouseAdServer.h"
#include "platform/ads/RewardBasedVideoAd.h"
#include "platform/core/Log.h"

namespace hv {

FirstAdNetwork::FirstAdNetwork(HouseAdServer& server) : m_server(server) {
    bindAdUnit(kTestBannerId, AdUnitRegistry::kFirstBanner);
    bindAdUnit(kTestInterstitialId, AdUnitRegistry::kFirstInterstitial);
    bindAdUnit(kTestInterstitialVideoId, AdUnitRegistry::kFirstInterstitialVideo);
    bindAdUnit(kTestRewardedVideoId, AdUnitRegistry::kFirstRewarded);
    m_rewarded = std::make_unique<RewardBasedVideoAd>(*this);
}

// Defined here because destroying m_rewarded needs the complete RewardBasedVideoAd type, which the
// header only declares.
FirstAdNetwork::~FirstAdNetwork() = default;

FirstAdNetwork& FirstAdNetwork::current() { return HouseAdServer::current().firstNetwork(); }

void FirstAdNetwork::initialize(const std::string& appId) {
    // An earlier id stays in force: initialize("a") followed by initialize("") leaves the network
    // initialised with "a".
    if (appId.empty()) {
        Log::error("first ad network: no application id given; its ads will not load");
        return;
    }
    m_appId = appId;
    ++m_initializeCount;
    Log::info("first ad network initialised with application id " + appId);
}

bool FirstAdNetwork::bindAdUnit(const std::string& adUnitId, const std::string& unitName) {
    AdUnit* unit = m_server.units().find(unitName);
    // rfind() at position 0 is a prefix test: "second.default" exists in the registry but is
    // refused here.
    if (!unit || unitName.rfind("first.", 0) != 0) return false;
    m_bindings[adUnitId] = unit;
    return true;
}

AdUnit* FirstAdNetwork::unitFor(const std::string& adUnitId, AdFormat format, std::string& why) const {
    if (!isInitialized()) {
        why = "The first ad network is not initialised.";
        return nullptr;
    }
    auto it = m_bindings.find(adUnitId);
    if (it == m_bindings.end()) {
        why = "Ad unit id '" + adUnitId + "' is not served offline.";
        return nullptr;
    }
    if (it->second->format() != format) {
        why = "Ad unit id '" + adUnitId + "' is for " + toString(it->second->format()) + " ads, not " +
              toString(format) + " ads.";
        return nullptr;
    }
    return it->second;
}

}  // namespace hv
