/*
 * Keeps the load state of one ad slot: requestLoad() starts a countdown, advance() runs it down
 * and reports the outcome, setFill() overrides it, and takeAd() hands the ad over. Listeners are
 * only stored here; the caller notifies them according to the returned values.
 */
#include "platform/ads/AdUnit.h"

#include <algorithm>

namespace hv {

AdUnit::AdUnit(std::string name, AdFormat format) : m_name(std::move(name)), m_format(format) {}

bool AdUnit::requestLoad() {
    if (m_hasAd || m_loading) return false;
    m_loading = true;
    m_loadLeft = m_loadDelay;
    return true;
}

AdUnit::LoadOutcome AdUnit::advance(float dt) {
    if (!m_loading) return LoadOutcome::None;
    // With a 0.5 s delay and steps of 0.25, the second step reaches 0 and completes; the 1e-6
    // margin absorbs rounding left by uneven steps.
    m_loadLeft -= dt;
    // A zero delay still completes on the next advance, never inside the
    // request, so that notifications always come later than the call.
    if (m_loadLeft > 1e-6) return LoadOutcome::None;
    m_loading = false;
    if (!m_fills) return LoadOutcome::NoFill;
    m_hasAd = true;
    return LoadOutcome::Filled;
}

bool AdUnit::setFill(AdFill fill) {
    if (fill == AdFill::Empty) {
        m_fills = false;
        m_hasAd = false;
        return false;
    }
    m_fills = true;
    // Ends a load in flight, so advance() cannot report the same ad a second time.
    m_loading = false;
    if (m_hasAd) return false;
    m_hasAd = true;
    return true;
}

bool AdUnit::takeAd() {
    if (!m_hasAd) return false;
    if (m_format != AdFormat::Banner) m_hasAd = false;
    return true;
}

void AdUnit::subscribe(AdUnitListener* listener) {
    if (listener && !isSubscribed(listener)) m_listeners.push_back(listener);
}

void AdUnit::unsubscribe(AdUnitListener* listener) { std::erase(m_listeners, listener); }

bool AdUnit::isSubscribed(const AdUnitListener* listener) const {
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

}  // namespace hv
