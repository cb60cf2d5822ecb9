#pragma once
// The offline ad service of one engine: the house ad units, the full-screen
// ad on screen, the queue that carries every notification to the game, and
// the two networks' SDK state. Installed into the current engine on first use
// and owned by it, so it lives exactly as long as the engine (one run of the
// game); ad objects made by the game must be gone before the engine is.
//
// Keys: while an ad is on screen, Enter, Space, pad A and the back key press
// its one shown button (close, skip or finish), and no key press reaches the
// game under it. The server polls after the windowed backend, which the
// game's start-up adds first.
//
// Timing: once per frame, in the engine's input step, the server advances
// loads and the video countdown by the frame's unscaled time (ads load and
// play while the game is paused) and then delivers the notifications queued
// until then. A notification therefore never runs inside the call that caused
// it: an ad set ready, shown or finished between frames is heard in the next
// frame's input step. Everything runs on the main thread.
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/ads/AdTypes.h"
#include "platform/ads/AdUnitRegistry.h"
#include "platform/core/Engine.h"

namespace hv {

class AdUnitListener;
class BannerView;
class FirstAdNetwork;
class SecondAdNetwork;

class HouseAdServer : public EngineBackend {
public:
    HouseAdServer();
    ~HouseAdServer() override;
    HouseAdServer(const HouseAdServer&) = delete;
    HouseAdServer& operator=(const HouseAdServer&) = delete;

    // The server of the current engine, installed on first use.
    static HouseAdServer& current();

    AdUnitRegistry& units() { return m_units; }
    FirstAdNetwork& firstNetwork() { return *m_first; }
    SecondAdNetwork& secondNetwork() { return *m_second; }

    // --- For the scenario runner --------------------------------------------
    // Script mode: every unit starts empty and its loads fail until set ready.
    void setScriptMode(bool on) { m_units.setScriptMode(on); }
    bool scriptMode() const { return m_units.scriptMode(); }
    // `ads UNIT ready|empty`. Ready sends the unit's listeners a loaded
    // notification when the ad is new. False for an unknown unit name.
    bool setFill(std::string_view unit, AdFill fill);
    // `ads finish RESULT`: ends the ad on screen with that result, whatever
    // its countdown says. False when no ad is on screen.
    bool finishShownAd(AdFinish result);

    // --- The ad on screen (model state a windowed backend draws) -------------
    const std::optional<AdPanelState>& panel() const { return m_panel; }
    // The panel's buttons as a player presses them: skip while a video runs,
    // close an interstitial or a video that has run out. False when the
    // button is not shown.
    bool pressSkip();
    bool pressClose();
    // The first banner that is shown and holds an ad, if any.
    std::optional<BannerState> bannerOnScreen() const;

    // --- Serving, for the networks' ad objects -------------------------------
    void requestLoad(AdUnit& unit);
    // Puts the unit's ad on screen and queues opened and started. False (and
    // nothing queued) when the unit holds no ad or another ad is on screen.
    bool show(AdUnit& unit);
    // Queues a notification for the next delivery.
    void post(std::function<void()> notice);
    void addBanner(const BannerView* banner);
    void removeBanner(const BannerView* banner);

    // Once per frame: advances loads and the countdown, then delivers.
    void pump(float unscaledDt);
    void pollInput(Input& input) override;
    std::size_t queuedNotifications() const { return m_queue.size(); }

private:
    // Calls `fn` for each listener of the unit that is still subscribed.
    void deliver(AdUnit& unit, const std::function<void(AdUnitListener&)>& fn);
    void finish(AdFinish result);

    AdUnitRegistry m_units;
    std::unique_ptr<FirstAdNetwork> m_first;
    std::unique_ptr<SecondAdNetwork> m_second;
    std::optional<AdPanelState> m_panel;
    double m_panelLeft = 0;  // the countdown, summed in double
    std::deque<std::function<void()>> m_queue;
    std::vector<const BannerView*> m_banners;
};

}  // namespace hv
