#include "platform/ui/Screen.h"

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace hv {

namespace {
struct ScreenState {
    std::uint64_t owner = 0;  // Engine::id(), 0 with no engine
    int width = Screen::kDefaultWidth;
    int height = Screen::kDefaultHeight;
};

// Tied to the engine that wrote it, so that a later engine in the same
// process (tests) starts from the default size.
ScreenState& state() {
    static ScreenState s;
    const Engine* engine = Engine::currentOrNull();
    std::uint64_t now = engine ? engine->id() : 0;
    if (s.owner != now) s = ScreenState{now};
    return s;
}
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

}  // namespace hv
