#pragma once
// The first network's banner: made with an ad unit id, a size and a screen
// anchor, created hidden. A loaded banner stays loaded; show() and hide()
// only change whether it is on screen. Must not outlive the engine.
#include <string>

#include "platform/ads/AdTypes.h"
#include "platform/ads/FirstNetworkAd.h"

namespace hv {

class BannerView : private FirstNetworkAd {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView() override;

    // A load that cannot be served says why in one log line.
    void loadAd(const AdRequest& request);
    void show() { m_visible = true; }
    void hide() { m_visible = false; }
    bool isVisible() const { return m_visible; }
    bool isLoaded() const { return unitHasAd(); }

    const std::string& adUnitId() const { return m_adUnitId; }
    AdSize size() const { return m_size; }
    AdPosition position() const { return m_position; }

private:
    std::string m_adUnitId;
    AdSize m_size;
    AdPosition m_position;
    bool m_visible = false;
};

}  // namespace hv
