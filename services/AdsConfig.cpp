/*
 * Loads the ad identifiers and rejects a configuration with an empty identifier or an unknown
 * banner anchor. load hands check to the JSON reader and turns the returned fault text into a log
 * line and the caller's error string; shipped keeps its first result for the rest of the process.
 */
#include "services/AdsConfig.h"

#include <fstream>
#include <sstream>

#include "platform/ads/AdTypes.h"
#include "platform/core/Assets.h"
#include "platform/core/JsonUtility.h"
#include "platform/core/Log.h"

namespace {

// What makes the configuration unusable, or "".
std::string check(const AdsConfig& c) {
    for (const std::string* id : {&c.AppID, &c.BannerID, &c.InterstitialID, &c.InterstitialVideoID,
                                  &c.RewardedVideoID, &c.SecondNetworkID, &c.myPlacementId})
        if (id->empty()) return "an identifier is empty";
    if (!hv::parseAdPosition(c.BannerPosition))
        return "BannerPosition \"" + c.BannerPosition + "\" is not a screen anchor";
    return {};
}

}  // namespace

AdsConfig AdsConfig::load(const std::string& path, std::string* error) {
    AdsConfig config;
    std::string fault = hv::JsonUtility::overwriteFromFile(path, config, check);
    if (!fault.empty())
        hv::Log::error("ad configuration " + path + ": " + fault + "; the test identifiers are used");
    // Written on success too, as an empty string, so an old fault does not remain.
    if (error) *error = fault;
    return config;
}

std::string AdsConfig::shippedPath() { return hv::Assets::file("ads.json").string(); }

const AdsConfig& AdsConfig::shipped() {
    static const AdsConfig config = load(shippedPath());
    return config;
}
