#include "platform/render/gl/XErrorGuard.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

#include <atomic>
#include <cstring>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace hv {
namespace {

std::atomic<bool> s_windowGone{false};
std::atomic<bool> s_toldOther{false};

int onXError(Display*, XErrorEvent* e) {
    if (e->error_code == BadDrawable || e->error_code == BadWindow) {
        if (!s_windowGone.exchange(true)) {
            Log::warning("the game window was closed from outside (X error " + std::to_string(e->error_code) +
                         "); the game ends as if it had been closed");
            Application::quit();
        }
        return 0;
    }
    if (!s_toldOther.exchange(true))
        Log::warning("X error " + std::to_string(e->error_code) + " (request " +
                     std::to_string(e->request_code) + "." + std::to_string(e->minor_code) +
                     "); the game goes on (further X errors are not logged)");
    return 0;
}

}  // namespace

void XErrorGuard::install() {
    static bool installed = false;
    const char* driver = SDL_GetCurrentVideoDriver();
    if (installed || !driver || std::strcmp(driver, "x11") != 0) return;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return;
    using SetHandler = XErrorHandler (*)(XErrorHandler);
    auto set = reinterpret_cast<SetHandler>(dlsym(x11, "XSetErrorHandler"));
    if (!set) return;
    set(&onXError);
    installed = true;
}

bool XErrorGuard::windowGone() { return s_windowGone; }

}  // namespace hv
