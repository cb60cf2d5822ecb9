/*
 * Ties a banner to its ad unit id and registers it with the house server, which picks the banner
 * on screen from those registered.
 */
#include "platform/ads/BannerView.h"

#include "platform/ads/FirstAdNetwork.h"
#include "platform/ads/HouseAdServer.h"
#include "platform/core/Log.h"

namespace hv {

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : FirstNetworkAd(FirstAdNetwork::current(), AdFormat::Banner),
      m_adUnitId(std::move(adUnitId)),
      m_size(size),
      m_position(position) {
    network().server().addBanner(this);
}

// The server keeps a raw pointer, which must be dropped before this object goes.
BannerView::~BannerView() { network().server().removeBanner(this); }

void BannerView::loadAd(const AdRequest&) {
    std::string why;
    if (!startLoad(m_adUnitId, why)) Log::info("banner " + m_adUnitId + " not loaded: " + why);
}

}  // namespace hv
