/*
 * Builds the fixed set of units once, finds them by exact name and switches script mode for all of
 * them together.
 */
#include "platform/ads/AdUnitRegistry.h"

namespace hv {

AdUnitRegistry::AdUnitRegistry() {
    auto add = [this](const char* name, AdFormat format) {
        // Each unit has its own allocation, so its address stays fixed for the bindings and queued
        // notices that keep raw pointers to it.
        m_units.push_back(std::make_unique<AdUnit>(name, format));
    };
    add(kFirstBanner, AdFormat::Banner);
    add(kFirstInterstitial, AdFormat::Interstitial);
    add(kFirstInterstitialVideo, AdFormat::Interstitial);
    add(kFirstRewarded, AdFormat::RewardedVideo);
    add(kSecondDefault, AdFormat::Interstitial);
    add(kSecondRewarded, AdFormat::RewardedVideo);
}

AdUnit* AdUnitRegistry::find(std::string_view name) const {
    for (auto& u : m_units)
        if (u->name() == name) return u.get();
    return nullptr;
}

std::vector<std::string> AdUnitRegistry::names() const {
    std::vector<std::string> out;
    for (auto& u : m_units) out.push_back(u->name());
    return out;
}

void AdUnitRegistry::setScriptMode(bool on) {
    m_scriptMode = on;
    for (auto& u : m_units) {
        // Turning script mode off only lets later loads fill; it hands no unit an ad.
        if (on)
            u->setFill(AdFill::Empty);
        else
            u->setFills(true);
    }
}

}  // namespace hv
