#include "platform/render/gl/GlWindow.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/core/Log.h"
#include "platform/render/gl/XErrorGuard.h"

namespace hv {

std::unique_ptr<GlWindow> GlWindow::open(const Options& o, std::string& error) {
    std::unique_ptr<GlWindow> w(new GlWindow());
    w->m_offscreen = o.offscreen;
    if (o.offscreen && !SDL_WasInit(SDL_INIT_VIDEO) && !SDL_getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video does not start: ") + SDL_GetError();
        return nullptr;
    }
    w->m_videoUp = true;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    Uint32 flags = SDL_WINDOW_OPENGL | (o.offscreen ? SDL_WINDOW_HIDDEN : SDL_WINDOW_RESIZABLE);
    if (o.fullscreen && !o.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->m_window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                                   o.height, flags);
    if (!w->m_window) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr;
    }
    XErrorGuard::install();
    if (o.iconSize > 0 && o.icon.size() == std::size_t(o.iconSize) * std::size_t(o.iconSize) * 4) {
        // SDL copies the pixels; the surface only borrows them for the call.
        SDL_Surface* icon =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(o.icon.data()), o.iconSize,
                                               o.iconSize, 32, o.iconSize * 4, SDL_PIXELFORMAT_RGBA32);
        if (icon) {
            SDL_SetWindowIcon(w->m_window, icon);
            SDL_FreeSurface(icon);
        }
    }
    w->m_context = SDL_GL_CreateContext(w->m_window);
    if (!w->m_context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->m_window, w->m_context);
    if (epoxy_gl_version() < 33) {
        error = "OpenGL " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + " is below the 3.3 needed";
        return nullptr;
    }
    // No waiting for the display until the backend asks for it.
    SDL_GL_SetSwapInterval(0);
    return w;
}

GlWindow::~GlWindow() {
    if (m_inFlight) glDeleteSync(static_cast<GLsync>(m_inFlight));
    if (m_context) SDL_GL_DeleteContext(m_context);
    // A window destroyed from outside is gone from the X server; taking it
    // down again would only make X errors, reported past our handler.
    if (XErrorGuard::windowGone()) return;
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_videoUp) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vec2 GlWindow::size() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(m_window, &w, &h);
    return {float(w), float(h)};
}

void GlWindow::drawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(m_window, &width, &height);
}

void GlWindow::swap() {
    if (m_inFlight) {
        // A second is an eternity for a frame: past it, go on rather than hang.
        glClientWaitSync(static_cast<GLsync>(m_inFlight), GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
        glDeleteSync(static_cast<GLsync>(m_inFlight));
    }
    m_inFlight = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
    SDL_GL_SwapWindow(m_window);
}

bool GlWindow::setSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

void GlWindow::setFullscreen(bool on) {
    if (m_offscreen || on == fullscreen()) return;
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Log::warning(std::string("the window cannot go ") + (on ? "fullscreen: " : "back to a window: ") +
                     SDL_GetError());
}

bool GlWindow::fullscreen() const {
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool GlWindow::minimised() const {
    return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0 && !m_offscreen;
}

}  // namespace hv
