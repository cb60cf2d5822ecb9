/*
 * Serves placements by id and translates unit notices into listener calls. initialize() requests a
 * load for each bound placement, show() passes the unit to the server, and adFinished() requests
 * the next ad. Results reach listeners from the server's queue, not from inside show().
 * m_shownPlacement carries the id given to show() through to the started and finished notices.
 */
#include "platform/ads/SecondAdNetwork.h"

#include <algorithm>

#include "platform/ads/AdUnit.h"
#include "platform/ads/HouseAdServer.h"
#include "platform/ads/SecondAdNetworkListener.h"
#include "platform/core/Log.h"

namespace hv {

SecondAdNetwork::SecondAdNetwork(HouseAdServer& server) : m_server(server) {
    bindPlacement(kDefaultPlacement, AdUnitRegistry::kSecondDefault);
    bindPlacement(kRewardedPlacement, AdUnitRegistry::kSecondRewarded);
}

SecondAdNetwork::~SecondAdNetwork() {
    for (auto& p : m_placements) p.unit->unsubscribe(this);
}

SecondAdNetwork& SecondAdNetwork::current() { return HouseAdServer::current().secondNetwork(); }

void SecondAdNetwork::addListener(SecondAdNetworkListener* listener) {
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void SecondAdNetwork::removeListener(SecondAdNetworkListener* listener) { std::erase(m_listeners, listener); }

void SecondAdNetwork::initialize(const std::string& gameId, bool testMode) {
    if (gameId.empty()) {
        Log::error("second ad network: no game id given; its ads will not load");
        return;
    }
    m_gameId = gameId;
    m_testMode = testMode;
    ++m_initializeCount;
    Log::info("second ad network initialised with game id " + gameId + (testMode ? " (test mode)" : ""));
    for (auto& p : m_placements) m_server.requestLoad(*p.unit);
}

bool SecondAdNetwork::isReady(const std::string& placementId) const {
    AdUnit* unit = unitOf(placementId);
    return isInitialized() && unit && unit->hasAd();
}

void SecondAdNetwork::show(const std::string& placementId) {
    AdUnit* unit = isInitialized() ? unitOf(placementId) : nullptr;
    if (unit && m_server.show(*unit)) {
        m_shownPlacement = placementId;
        return;
    }
    Log::info("second ad network: placement " + placementId + " not shown: no ad ready");
    // A refused show still ends in onFinished, so a caller waiting for a result gets one. The id
    // is captured by value because the notice runs after this call has returned.
    m_server.post([this, placementId] {
        tell([&](SecondAdNetworkListener& l) { l.onFinished(placementId, ShowResult::Failed); });
    });
}

bool SecondAdNetwork::bindPlacement(const std::string& placementId, const std::string& unitName) {
    AdUnit* unit = m_server.units().find(unitName);
    // "first.banner" is refused although the lookup finds it: the name must begin with "second.".
    if (!unit || unitName.rfind("second.", 0) != 0) return false;
    auto it = std::find_if(m_placements.begin(), m_placements.end(),
                           [&](const Placement& p) { return p.id == placementId; });
    if (it != m_placements.end())
        it->unit = unit;
    else
        m_placements.push_back({placementId, unit});
    // AdUnit ignores a repeated subscription, so two placements on one unit still cause one call
    // per notice.
    unit->subscribe(this);
    return true;
}

AdUnit* SecondAdNetwork::unitOf(const std::string& placementId) const {
    for (auto& p : m_placements)
        if (p.id == placementId) return p.unit;
    return nullptr;
}

const std::string& SecondAdNetwork::placementOf(const AdUnit& unit) const {
    for (auto& p : m_placements)
        if (p.unit == &unit) return p.id;
    return unit.name();
}

template <class Fn>
void SecondAdNetwork::tell(Fn fn) {
    // A listener may add or remove listeners from its callback; the copy keeps the loop valid and
    // the check skips those already removed.
    auto listeners = m_listeners;
    for (auto* l : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), l) != m_listeners.end()) fn(*l);
}

void SecondAdNetwork::adLoaded(AdUnit& unit) {
    // setFill() can make a unit ready before initialize(); that notice is dropped here.
    if (!isInitialized()) return;
    const std::string& id = placementOf(unit);
    tell([&](SecondAdNetworkListener& l) { l.onReady(id); });
}

void SecondAdNetwork::adFailedToLoad(AdUnit& unit, const std::string& message) {
    std::string text = "placement " + placementOf(unit) + ": " + message;
    tell([&](SecondAdNetworkListener& l) { l.onError(text); });
}

void SecondAdNetwork::adStarted(AdUnit& unit) {
    std::string id = m_shownPlacement.empty() ? placementOf(unit) : m_shownPlacement;
    tell([&](SecondAdNetworkListener& l) { l.onStarted(id); });
}

void SecondAdNetwork::adFinished(AdUnit& unit, AdFinish result) {
    // Two placements can share a unit: if "a" was bound first and "b" was shown, placementOf()
    // would answer "a", the first match. The id is copied because the member is cleared next.
    std::string id = m_shownPlacement.empty() ? placementOf(unit) : m_shownPlacement;
    // Cleared before the listeners run, because a handler may call show() for another placement
    // and set it anew.
    m_shownPlacement.clear();
    ShowResult r = result == AdFinish::Completed ? ShowResult::Finished
                   : result == AdFinish::Skipped ? ShowResult::Skipped
                                                 : ShowResult::Failed;
    // Placements cache their next ad by themselves.
    m_server.requestLoad(unit);
    tell([&](SecondAdNetworkListener& l) { l.onFinished(id, r); });
}

}  // namespace hv
