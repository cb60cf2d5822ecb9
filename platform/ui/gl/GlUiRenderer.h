#pragma once
// The user interface pass of the windowed backend: a Dear ImGui context with
// its SDL2 and OpenGL3 backends, the interface font, and per frame the
// scene's canvases, overlays and immediate labels (UiPainter) with the ad
// networks' screens on top (AdPanelPainter), drawn through ImGui's draw
// lists into the bound framebuffer. ImGui's own windows, settings file and
// input handling are not used: the engine routes the pointer itself.
// Needs the GL context current for its whole life; one at a time.
#include <functional>
#include <memory>

#include "platform/core/Math.h"

struct SDL_Window;
struct ImGuiContext;

namespace hv {

class Scene;
class ShapeImages;
class Texture;
class UiFonts;
class UiPainter;

class GlUiRenderer {
public:
    using TextureNames = std::function<unsigned(const std::shared_ptr<Texture>&)>;

    // The game's font baked, ready for a renderer; needs no GL or ImGui
    // context, so start-up can bake it while the window opens.
    static std::unique_ptr<UiFonts> bakeFonts();

    GlUiRenderer(SDL_Window* window, void* glContext, TextureNames textures, std::unique_ptr<UiFonts> fonts);
    ~GlUiRenderer();
    GlUiRenderer(const GlUiRenderer&) = delete;
    GlUiRenderer& operator=(const GlUiRenderer&) = delete;

    bool ready() const { return m_ready; }
    // Draws the interface over what is in the framebuffer; `display` is the
    // window's size in its own (pointer) pixels.
    void render(const Scene& scene, Vec2 display);
    const UiFonts& fonts() const { return *m_fonts; }

private:
    ImGuiContext* m_context = nullptr;
    std::unique_ptr<UiFonts> m_fonts;
    std::unique_ptr<ShapeImages> m_shapes;
    std::unique_ptr<UiPainter> m_painter;
    bool m_sdlBackend = false;
    bool m_glBackend = false;
    bool m_ready = false;
    unsigned m_fontTexture = 0;  // one channel: coverage

    void uploadFontAtlas();
};

}  // namespace hv
