#pragma once
// The house ad units by name, as the scenario runner knows them:
//   first.banner, first.interstitial, first.interstitialvideo, first.rewarded
//   (the first network's banner, static and video interstitials and rewarded
//   video), second.default and second.rewarded (the second network's default
//   placement and its rewarded placement).
// Outside scripts every unit fills after its load delay. Script mode empties
// every unit and makes its loads fail until the script sets it ready.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ads/AdUnit.h"

namespace hv {

class AdUnitRegistry {
public:
    static constexpr const char* kFirstBanner = "first.banner";
    static constexpr const char* kFirstInterstitial = "first.interstitial";
    static constexpr const char* kFirstInterstitialVideo = "first.interstitialvideo";
    static constexpr const char* kFirstRewarded = "first.rewarded";
    static constexpr const char* kSecondDefault = "second.default";
    static constexpr const char* kSecondRewarded = "second.rewarded";

    AdUnitRegistry();
    AdUnitRegistry(const AdUnitRegistry&) = delete;
    AdUnitRegistry& operator=(const AdUnitRegistry&) = delete;

    // nullptr for a name that is not one of the six.
    AdUnit* find(std::string_view name) const;
    // The six names in the order above.
    std::vector<std::string> names() const;
    const std::vector<std::unique_ptr<AdUnit>>& units() const { return m_units; }

    bool scriptMode() const { return m_scriptMode; }
    // On: every unit drops its ad and stops filling. Off: every unit fills
    // again (ads held stay).
    void setScriptMode(bool on);

private:
    std::vector<std::unique_ptr<AdUnit>> m_units;
    bool m_scriptMode = false;
};

}  // namespace hv
