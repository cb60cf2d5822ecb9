#pragma once
// An SDL2 window with an OpenGL 3.3 core context (24-bit depth, 8-bit
// stencil, double buffered), made current on the calling thread, which must
// be the main thread. Offscreen windows use SDL's offscreen video driver
// when nothing else is up (EGL, e.g. on Mesa's software renderer), so
// headless runs can draw and read back frames without a display.
// swap() keeps at most one frame in flight: it waits for the previous
// frame's commands before queueing the next, so that a driver that never
// blocks on a swap (SDL's offscreen driver, a compositor without vsync)
// cannot pile frames, and their memory, up.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

struct SDL_Window;

namespace hv {

class GlWindow {
public:
    struct Options {
        bool offscreen = false;
        int width = 1280;
        int height = 720;
        std::string title = "Haulvarn";
        // The window's icon: iconSize x iconSize RGBA8, rows from the top;
        // none when empty.
        std::vector<std::uint8_t> icon;
        int iconSize = 0;
        bool fullscreen = false;  // fullscreen at the desktop's resolution
        // Frames wait for the display as the frame-rate setting asks (Screen);
        // benchmarks and measurements run flat out.
        bool paced = true;
    };

    // nullptr, with the reason in `error`, when SDL or GL cannot start.
    static std::unique_ptr<GlWindow> open(const Options& options, std::string& error);
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    SDL_Window* sdl() const { return m_window; }
    void* context() const { return m_context; }
    bool offscreen() const { return m_offscreen; }
    // In window (pointer) coordinates, and in framebuffer pixels.
    Vec2 size() const;
    void drawableSize(int& width, int& height) const;
    void swap();
    // Waits for the display before each swap (1) or not (0); false when the
    // driver refuses.
    bool setSwapInterval(int interval);
    void setFullscreen(bool on);
    bool fullscreen() const;
    bool minimised() const;

private:
    GlWindow() = default;
    void* m_inFlight = nullptr;  // the GL fence of the frame last swapped
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_offscreen = false;
    bool m_videoUp = false;
};

}  // namespace hv
