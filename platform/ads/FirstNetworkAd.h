#pragma once
// What the first network's ad objects share: the network, the format they
// serve and the house unit that their ad unit id is bound to. A load resolves
// the id afresh (the binding may have changed) and listens to that unit.
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/AdUnitListener.h"

namespace hv {

class AdUnit;
class FirstAdNetwork;

class FirstNetworkAd : protected AdUnitListener {
public:
    FirstNetworkAd(const FirstNetworkAd&) = delete;
    FirstNetworkAd& operator=(const FirstNetworkAd&) = delete;

protected:
    FirstNetworkAd(FirstAdNetwork& network, AdFormat format);
    ~FirstNetworkAd() override;

    // Resolves `adUnitId` and starts a load of its unit; on failure returns
    // false with `why` set and listens to nothing.
    bool startLoad(const std::string& adUnitId, std::string& why);
    bool unitHasAd() const;
    // Puts the unit's ad on screen; false when there is none to show.
    bool showUnit();
    AdUnit* unit() const { return m_unit; }
    FirstAdNetwork& network() const { return m_network; }

private:
    void listenTo(AdUnit* unit);

    FirstAdNetwork& m_network;
    AdFormat m_format;
    AdUnit* m_unit = nullptr;
};

}  // namespace hv
