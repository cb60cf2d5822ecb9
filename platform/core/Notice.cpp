/*
 * Keeps a single notice text and its age in unscaled time. post() replaces the previous notice and
 * restarts its clock, while current() and progress() work out expiry from the age when asked, so
 * no update step is needed.
 */
#include "platform/core/Notice.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace hv {

namespace {
struct NoticeState {
    std::string text;
    double shownAt = 0;  // unscaled seconds
    double seconds = Notice::kSeconds;
    bool showing = false;
};

NoticeState& noticeState() { return perEngine<NoticeState>(); }

double ageOf(const NoticeState& s) { return Time::unscaledTimeExact() - s.shownAt; }
}  // namespace

void Notice::post(std::string text, float seconds) {
    Log::info("notice: " + text);
    auto& s = noticeState();
    s.text = std::move(text);
    s.shownAt = Time::unscaledTimeExact();
    s.seconds = seconds;
    s.showing = true;
}

std::optional<std::string> Notice::current() {
    auto& s = noticeState();
    if (!s.showing || ageOf(s) >= s.seconds) return std::nullopt;
    return s.text;
}

float Notice::progress() {
    auto& s = noticeState();
    if (!s.showing) return 1;
    // A 4-second notice gives 0.25 after one second, and stays at 1 once its time is up.
    float p = float(ageOf(s) / s.seconds);
    return p < 0 ? 0 : p > 1 ? 1 : p;
}

void Notice::clear() { noticeState().showing = false; }

}  // namespace hv
