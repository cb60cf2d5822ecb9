#pragma once
// What a network's ad object hears from the house ad unit it is served by.
// Calls arrive on the main thread from the house server's notification queue,
// never from inside the call that caused them.
#include <string>

#include "platform/ads/AdTypes.h"

namespace hv {

class AdUnit;

class AdUnitListener {
public:
    virtual ~AdUnitListener() = default;
    virtual void adLoaded(AdUnit& unit) {}
    virtual void adFailedToLoad(AdUnit& unit, const std::string& message) {}
    virtual void adOpened(AdUnit& unit) {}
    virtual void adStarted(AdUnit& unit) {}
    virtual void adFinished(AdUnit& unit, AdFinish result) {}
};

}  // namespace hv
