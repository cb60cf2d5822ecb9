// The game window destroyed from outside the game, as a window manager or a
// tool closing it by force does: the next swap's X error must not kill the
// process; the run ends as closing the window ends it, through the engine's
// own shutdown (the store is closed, not cut off). Needs Xvfb; skips
// without it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "TestEngine.h"
#include "XvfbServer.h"
#include "platform/core/Application.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/render/gl/XErrorGuard.h"
#include "platform/store/Prefs.h"

// Last: Xlib's macros (None, Bool, ...) would break the headers above.
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// In the child: the engine with the windowed backend and a store on disk;
// the window is destroyed from a second X connection, and frames go on.
[[noreturn]] void runAndLoseTheWindow(const std::string& display) {
    ::setenv("DISPLAY", display.c_str(), 1);
    ::unsetenv("SDL_VIDEODRIVER");
    int status = 0;
    {
        hvtest::TestEngine t({}, true);
        std::string error;
        auto gl = hv::GlRenderBackend::create({}, error);
        if (!gl) ::_exit(77);  // no GL here: nothing to test
        t.engine().addBackend(std::move(gl));
        t.frames(2);
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info) || info.subsystem != SDL_SYSWM_X11)
            ::_exit(77);
        Display* other = XOpenDisplay(display.c_str());
        XDestroyWindow(other, info.info.x11.window);
        XSync(other, False);
        XCloseDisplay(other);
        t.frames(30);  // stops at the quit the lost window asks for
        hv::Prefs::instance()->SetInt("k", 7);
        if (!hv::Application::quitRequested() || !hv::XErrorGuard::windowGone()) status = 3;
    }
    ::_exit(status);
}

TEST(GlWindow, AWindowDestroyedFromOutsideEndsTheRunAsClosingItDoes) {
    hvtest::XvfbServer x(140);
    if (!x.up()) GTEST_SKIP() << "no Xvfb to open a window on";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) runAndLoseTheWindow(x.display());
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no windowed GL 3.3 on this display";
    EXPECT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 0) << "1: an X error ended the process";
}

}  // namespace
