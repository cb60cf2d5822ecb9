#pragma once
// The ad layer's identifiers as data (assets/ads.json). Every member may be
// left out; a file that is missing or does not fit gives one error line and
// the test values below, which the offline networks serve.
#include <string>

#include "platform/ads/FirstAdNetwork.h"
#include "platform/ads/SecondAdNetwork.h"

struct AdsConfig {
    std::string AppID = hv::FirstAdNetwork::kTestAppId;
    std::string BannerID = hv::FirstAdNetwork::kTestBannerId;
    std::string InterstitialID = hv::FirstAdNetwork::kTestInterstitialId;
    std::string InterstitialVideoID = hv::FirstAdNetwork::kTestInterstitialVideoId;
    std::string RewardedVideoID = hv::FirstAdNetwork::kTestRewardedVideoId;
    std::string SecondNetworkID = hv::SecondAdNetwork::kTestGameId;
    bool SecondNetworkTestMode = true;
    std::string myPlacementId = hv::SecondAdNetwork::kRewardedPlacement;
    std::string BannerPosition =
        "top";  // top, bottom, top-left, top-right, bottom-left, bottom-right, centre

    template <class V>
    void visitFields(V& v) {
        v("AppID", AppID);
        v("BannerID", BannerID);
        v("InterstitialID", InterstitialID);
        v("InterstitialVideoID", InterstitialVideoID);
        v("RewardedVideoID", RewardedVideoID);
        v("SecondNetworkID", SecondNetworkID);
        v("SecondNetworkTestMode", SecondNetworkTestMode);
        v("myPlacementId", myPlacementId);
        v("BannerPosition", BannerPosition);
    }

    // Reads `path`; on any fault logs one error line, sets `error` and
    // returns the test values.
    static AdsConfig load(const std::string& path, std::string* error = nullptr);
    // assets/ads.json, read once per process.
    static const AdsConfig& shipped();
    static std::string shippedPath();
};
