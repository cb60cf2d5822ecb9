#pragma once
// What the second ad network tells the game (main thread, from the house
// server's queue).
#include <string>

#include "platform/ads/AdTypes.h"

namespace hv {

class SecondAdNetworkListener {
public:
    virtual ~SecondAdNetworkListener() = default;
    // An ad of the placement became ready to show.
    virtual void onReady(const std::string& placementId) = 0;
    // A load failed or the network cannot serve; the message says why.
    virtual void onError(const std::string& message) = 0;
    virtual void onStarted(const std::string& placementId) = 0;
    // Every show ends here, also one that could not start (Failed).
    virtual void onFinished(const std::string& placementId, ShowResult result) = 0;
};

}  // namespace hv
