/*
 * Connects an ad object to the house unit behind its id: startLoad() resolves the id, moves the
 * subscription to that unit and requests a load, and the other calls work on the unit last
 * resolved.
 */
#include "platform/ads/FirstNetworkAd.h"

#include "platform/ads/AdUnit.h"
#include "platform/ads/FirstAdNetwork.h"
#include "platform/ads/HouseAdServer.h"

namespace hv {

FirstNetworkAd::FirstNetworkAd(FirstAdNetwork& network, AdFormat format)
    : m_network(network), m_format(format) {}

FirstNetworkAd::~FirstNetworkAd() { listenTo(nullptr); }

bool FirstNetworkAd::startLoad(const std::string& adUnitId, std::string& why) {
    AdUnit* unit = m_network.unitFor(adUnitId, m_format, why);
    // A null unit also drops the previous one, so after a failed load unitHasAd() is false even if
    // that unit still holds an ad.
    listenTo(unit);
    if (!unit) return false;
    m_network.server().requestLoad(*unit);
    return true;
}

bool FirstNetworkAd::unitHasAd() const { return m_unit && m_unit->hasAd(); }

bool FirstNetworkAd::showUnit() { return m_unit && m_network.server().show(*m_unit); }

void FirstNetworkAd::listenTo(AdUnit* unit) {
    if (unit == m_unit) return;
    if (m_unit) m_unit->unsubscribe(this);
    m_unit = unit;
    if (m_unit) m_unit->subscribe(this);
}

}  // namespace hv
