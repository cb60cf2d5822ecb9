#pragma once
// One house ad unit: the inventory behind an ad unit id of the first network
// or a placement of the second. It holds at most one loaded ad; a load takes
// `loadDelay` seconds of unscaled time and then fills or fails as the unit is
// set. Passive state: the house server advances it and sends the
// notifications. Main thread only.
#include <string>
#include <vector>

#include "platform/ads/AdTypes.h"

namespace hv {

class AdUnitListener;

class AdUnit {
public:
    AdUnit(std::string name, AdFormat format);
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    const std::string& name() const { return m_name; }
    AdFormat format() const { return m_format; }

    // --- Configuration ------------------------------------------------------
    bool fills() const { return m_fills; }
    void setFills(bool fills) { m_fills = fills; }
    float loadDelay() const { return m_loadDelay; }
    void setLoadDelay(float seconds) { m_loadDelay = seconds > 0 ? seconds : 0.f; }
    // Length of a video ad shown from this unit, unscaled seconds.
    float videoSeconds() const { return m_videoSeconds; }
    void setVideoSeconds(float seconds) { m_videoSeconds = seconds > 0 ? seconds : 0.f; }
    const Reward& reward() const { return m_reward; }
    void setReward(Reward reward) { m_reward = std::move(reward); }

    // --- State ----------------------------------------------------------------
    bool hasAd() const { return m_hasAd; }
    bool isLoading() const { return m_loading; }
    // Starts a load. A unit that holds an ad keeps it, and a load in flight
    // goes on as it is: both return false.
    bool requestLoad();
    enum class LoadOutcome { None, Filled, NoFill };
    // Advances a load in flight by dt unscaled seconds.
    LoadOutcome advance(float dt);
    // Ready: holds an ad from now on (a load in flight completes with it) and
    // later loads fill; returns true when the ad is new. Empty: drops the ad;
    // later loads, and one in flight, fail; returns false.
    bool setFill(AdFill fill);
    // Hands the ad over for showing; false when there is none. A banner keeps
    // its ad: it stays on screen for as long as it is shown.
    bool takeAd();

    // --- Listeners (non-owning; they unsubscribe before they go) -------------
    void subscribe(AdUnitListener* listener);
    void unsubscribe(AdUnitListener* listener);
    bool isSubscribed(const AdUnitListener* listener) const;
    const std::vector<AdUnitListener*>& listeners() const { return m_listeners; }

private:
    std::string m_name;
    AdFormat m_format;
    bool m_fills = true;
    float m_loadDelay = 0.5f;
    float m_videoSeconds = 15.f;
    Reward m_reward{"coins", 1};
    bool m_hasAd = false;
    bool m_loading = false;
    double m_loadLeft = 0;  // double: a sum of many frame times stays exact enough
    std::vector<AdUnitListener*> m_listeners;
};

}  // namespace hv
