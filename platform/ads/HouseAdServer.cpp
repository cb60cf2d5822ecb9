/*
 * Runs loads, the full-screen ad and the notifications for both networks from one per-frame pump.
 * show(), setFill() and finish() change state at once but only queue their notices; pump()
 * advances the units and the countdown, then runs what is queued. pollInput() handles the ad's
 * button first and pumps afterwards, so a press is heard in the same frame. Queued notices hold
 * raw unit pointers, which stay valid because the registry keeps its units as long as the server
 * lives.
 */
#include "platform/ads/HouseAdServer.h"

#include <algorithm>

#include "platform/ads/AdUnitListener.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/FirstAdNetwork.h"
#include "platform/ads/SecondAdNetwork.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hv {

// m_units is already built at this point, being declared earlier; both networks look up their
// units in their constructors.
HouseAdServer::HouseAdServer()
    : m_first(std::make_unique<FirstAdNetwork>(*this)), m_second(std::make_unique<SecondAdNetwork>(*this)) {}

// The networks go first: they unsubscribe from units that must still exist.
HouseAdServer::~HouseAdServer() {
    // Drops undelivered notices without running them, since they refer to networks and listeners
    // that are going away.
    m_queue.clear();
    m_second.reset();
    m_first.reset();
}

HouseAdServer& HouseAdServer::current() {
    Engine& engine = Engine::current();
    if (auto* server = engine.findBackend<HouseAdServer>()) return *server;
    auto server = std::make_unique<HouseAdServer>();
    // Taken before the move, which leaves `server` empty.
    HouseAdServer& ref = *server;
    engine.addBackend(std::move(server));
    return ref;
}

bool HouseAdServer::setFill(std::string_view name, AdFill fill) {
    AdUnit* unit = m_units.find(name);
    if (!unit) return false;
    if (unit->setFill(fill))
        post([this, unit] { deliver(*unit, [unit](AdUnitListener& l) { l.adLoaded(*unit); }); });
    return true;
}

bool HouseAdServer::finishShownAd(AdFinish result) {
    if (!m_panel) return false;
    finish(result);
    return true;
}

bool HouseAdServer::pressSkip() {
    if (!m_panel || !m_panel->canSkip) return false;
    finish(AdFinish::Skipped);
    return true;
}

bool HouseAdServer::pressClose() {
    if (!m_panel || !m_panel->canClose) return false;
    finish(AdFinish::Completed);
    return true;
}

void HouseAdServer::finish(AdFinish result) {
    // The panel holds the unit's name, so the lookup must come before the reset.
    AdUnit* unit = m_units.find(m_panel->unit);
    Log::info("house ad ended: " + m_panel->unit + " (" + toString(result) + ")");
    m_panel.reset();
    if (unit)
        post([this, unit, result] {
            deliver(*unit, [unit, result](AdUnitListener& l) { l.adFinished(*unit, result); });
        });
}

std::optional<BannerState> HouseAdServer::bannerOnScreen() const {
    // Registration order decides when several banners qualify.
    for (const BannerView* b : m_banners)
        if (b->isVisible() && b->isLoaded()) return BannerState{b->adUnitId(), b->size(), b->position()};
    return std::nullopt;
}

void HouseAdServer::requestLoad(AdUnit& unit) { unit.requestLoad(); }

bool HouseAdServer::show(AdUnit& unit) {
    // Checked before takeAd(), so a unit refused because another ad is up keeps its own.
    if (m_panel) {
        Log::info("house ad " + unit.name() + " not shown: " + m_panel->unit + " is on screen");
        return false;
    }
    if (!unit.takeAd()) return false;
    AdPanelState panel;
    panel.unit = unit.name();
    if (unit.format() == AdFormat::RewardedVideo) {
        panel.kind = AdPanelKind::RewardedVideo;
        panel.secondsLeft = unit.videoSeconds();
    }
    // Exactly one button is open: a 15 s rewarded video starts with skip, while a 0 s video can be
    // closed at once.
    panel.canSkip = panel.kind == AdPanelKind::RewardedVideo && panel.secondsLeft > 0;
    panel.canClose = !panel.canSkip;
    m_panel = panel;
    m_panelLeft = panel.secondsLeft;
    Log::info("house ad shown: " + unit.name());
    AdUnit* u = &unit;
    post([this, u] { deliver(*u, [u](AdUnitListener& l) { l.adOpened(*u); }); });
    post([this, u] { deliver(*u, [u](AdUnitListener& l) { l.adStarted(*u); }); });
    return true;
}

void HouseAdServer::post(std::function<void()> notice) { m_queue.push_back(std::move(notice)); }

void HouseAdServer::addBanner(const BannerView* banner) { m_banners.push_back(banner); }

void HouseAdServer::removeBanner(const BannerView* banner) { std::erase(m_banners, banner); }

void HouseAdServer::pump(float unscaledDt) {
    for (auto& unit : m_units.units()) {
        AdUnit* u = unit.get();
        switch (u->advance(unscaledDt)) {
            case AdUnit::LoadOutcome::Filled:
                post([this, u] { deliver(*u, [u](AdUnitListener& l) { l.adLoaded(*u); }); });
                break;
            case AdUnit::LoadOutcome::NoFill:
                post(
                    [this, u] { deliver(*u, [u](AdUnitListener& l) { l.adFailedToLoad(*u, "No fill."); }); });
                break;
            case AdUnit::LoadOutcome::None: break;
        }
    }
    if (m_panel && m_panel->kind == AdPanelKind::RewardedVideo) {
        m_panelLeft -= unscaledDt;
        // With 0.004 s left, a 0.016 s frame gives -0.012, which becomes 0: skip goes and close
        // appears. The 1e-5 margin does the same for a rounding remainder.
        if (m_panelLeft < 1e-5) m_panelLeft = 0;
        m_panel->secondsLeft = float(m_panelLeft);
        m_panel->canSkip = m_panel->secondsLeft > 0;
        m_panel->canClose = !m_panel->canSkip;
    }
    // What the handlers queue now waits for the next frame, so a handler
    // that reloads or shows cannot keep this loop going.
    std::deque<std::function<void()>> due;
    due.swap(m_queue);
    for (auto& notice : due) notice();
}

void HouseAdServer::pollInput(Input& input) {
    if (m_panel) {
        // The one button on show has the focus: Enter, Space, pad A and the
        // back key press it.
        if (input.submitPressed() || input.backPressed())
            if (!pressClose()) pressSkip();
        // Nothing under the ad reacts to a key meanwhile.
        for (int k = 0; k < int(Key::Count); ++k) input.consume(Key(k));
        // The panel may be gone by now, but the press that closed it is still consumed.
        for (int b = 0; b < int(PadButton::Count); ++b) input.consume(PadButton(b));
    }
    pump(Time::unscaledDeltaTime());
}

void HouseAdServer::deliver(AdUnit& unit, const std::function<void(AdUnitListener&)>& fn) {
    // Handlers may subscribe or unsubscribe during the loop, so it walks a copy. The check skips a
    // listener removed by an earlier handler; one added meanwhile waits for the next notice.
    auto listeners = unit.listeners();
    for (AdUnitListener* l : listeners)
        if (unit.isSubscribed(l)) fn(*l);
}

}  // namespace hv
