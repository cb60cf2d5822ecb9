/*
 * Keeps the display size in per-engine state and the fullscreen and frame-rate choices in the
 * preference store. Without a store the getters fall back to defaults and the setters write
 * nothing. cycleFrameRate() works through frameRate() and setFrameRate(), so it shares their
 * checks.
 */
#include "platform/ui/Screen.h"

#include <algorithm>
#include <iterator>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/store/Prefs.h"

namespace hv {

namespace {
struct ScreenState {
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};

ScreenState& state() { return perEngine<ScreenState>(); }
}  // namespace

int Screen::width() { return state().width; }
int Screen::height() { return state().height; }

void Screen::setSize(int width, int height) {
    if (width < 1 || height < 1) {
        Log::warning("Screen::setSize: refused " + std::to_string(width) + " x " + std::to_string(height) +
                     "; a display needs at least one pixel");
        return;
    }
    auto& s = state();
    s.width = width;
    s.height = height;
}

namespace {
Prefs* store() { return Prefs::instance(); }

bool known(int fps) {
    return std::find(std::begin(Screen::kFrameRates), std::end(Screen::kFrameRates), fps) !=
           std::end(Screen::kFrameRates);
}
}  // namespace

bool Screen::fullscreen() { return store() && store()->GetInt(kFullscreenKey, 0) == 1; }

void Screen::setFullscreen(bool on) {
    // Writes only on a change, so choosing the current mode again leaves the store untouched.
    if (store() && on != fullscreen()) store()->SetInt(kFullscreenKey, on ? 1 : 0);
}

int Screen::frameRate() {
    int fps = store() ? store()->GetInt(kFrameRateKey, kFrameRates[0]) : kFrameRates[0];
    return known(fps) ? fps : kFrameRates[0];
}

void Screen::setFrameRate(int fps) {
    if (!known(fps)) {
        Log::warning("Screen::setFrameRate: refused " + std::to_string(fps) +
                     " frames per second; the choices are 60, 120, 144 and 0 (no limit)");
        return;
    }
    if (store() && fps != frameRate()) store()->SetInt(kFrameRateKey, fps);
}

int Screen::cycleFrameRate() {
    // frameRate() returns only listed values, so the search always finds one and at + 1 stays
    // within the array or at its end. 60 leads to 120, 144 to 0, and 0 wraps to 60.
    const int* at = std::find(std::begin(kFrameRates), std::end(kFrameRates), frameRate());
    int next = (at + 1 == std::end(kFrameRates)) ? kFrameRates[0] : at[1];
    setFrameRate(next);
    return next;
}

}  // namespace hv
