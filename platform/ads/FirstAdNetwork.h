#pragma once
// The first ad network (banner, interstitials, one shared rewarded-video
// service), served offline by the house ad server. Its "dashboard" binds ad
// unit ids to house units; the published test ids below are bound from the
// start, so a configuration that uses them gets house ads of each format.
// Loads before initialize() fail. One per engine, owned by the house server.
#include <map>
#include <memory>
#include <string>

#include "platform/ads/AdTypes.h"

namespace hv {

class AdUnit;
class HouseAdServer;
class RewardBasedVideoAd;

class FirstAdNetwork {
public:
    static constexpr const char* kTestAppId = "house-app-test";
    static constexpr const char* kTestBannerId = "house-banner-test";
    static constexpr const char* kTestInterstitialId = "house-interstitial-test";
    static constexpr const char* kTestInterstitialVideoId = "house-interstitial-video-test";
    static constexpr const char* kTestRewardedVideoId = "house-rewarded-video-test";

    explicit FirstAdNetwork(HouseAdServer& server);
    ~FirstAdNetwork();
    FirstAdNetwork(const FirstAdNetwork&) = delete;
    FirstAdNetwork& operator=(const FirstAdNetwork&) = delete;

    // The network of the current engine.
    static FirstAdNetwork& current();

    // An empty application id is refused with an error line.
    void initialize(const std::string& appId);
    bool isInitialized() const { return !m_appId.empty(); }
    const std::string& appId() const { return m_appId; }
    int initializeCount() const { return m_initializeCount; }

    // The one rewarded-video service of the application.
    RewardBasedVideoAd& rewardBasedVideo() { return *m_rewarded; }

    // Serves `adUnitId` from the house unit `unitName`; false for an unknown unit.
    bool bindAdUnit(const std::string& adUnitId, const std::string& unitName);
    // The unit that serves a load of `adUnitId` in `format`, or nullptr with
    // `why` saying what is wrong.
    AdUnit* unitFor(const std::string& adUnitId, AdFormat format, std::string& why) const;

    HouseAdServer& server() { return m_server; }

private:
    HouseAdServer& m_server;
    std::string m_appId;
    int m_initializeCount = 0;
    std::map<std::string, AdUnit*> m_bindings;
    std::unique_ptr<RewardBasedVideoAd> m_rewarded;
};

}  // namespace hv
