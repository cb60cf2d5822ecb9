#pragma once
// Keeps an X error from ending the game. Xlib's own handler prints the error
// and exits with status 1, so a window destroyed from outside (a window
// manager or a tool closing it by force, where a close button asks) killed
// the game in its next swap (BadDrawable) without the saves that quitting
// makes. Installed for the X11 video driver when the window opens: an error
// about the game's window or drawable asks the game to quit, as closing the
// window does, so the run ends with exit status 0 and everything saved;
// any other error is logged once and the game goes on.
// libX11 is already loaded by SDL; its handler is reached through it, so the
// game does not link X11 itself.
namespace hv {

class XErrorGuard {
public:
    // Installs the handler once per process; does nothing for drivers other
    // than x11 or when libX11 is not loaded.
    static void install();
    // Whether an X error said that the window is gone (tests).
    static bool windowGone();
};

}  // namespace hv
