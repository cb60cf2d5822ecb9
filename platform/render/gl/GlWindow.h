#pragma once
// An SDL2 window with an OpenGL 3.3 core context (24-bit depth, 8-bit
// stencil, double buffered), made current on the calling thread, which must
// be the main thread. Offscreen windows use SDL's offscreen video driver
// when nothing else is up (EGL, e.g. on Mesa's software renderer), so
// headless runs can draw and read back frames without a display.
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
        bool vsync = false;
        // The window's icon: iconSize x iconSize RGBA8, rows from the top;
        // none when empty.
        std::vector<std::uint8_t> icon;
        int iconSize = 0;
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

private:
    GlWindow() = default;
    SDL_Window* m_window = nullptr;
    void* m_context = nullptr;
    bool m_offscreen = false;
    bool m_videoUp = false;
};

}  // namespace hv
