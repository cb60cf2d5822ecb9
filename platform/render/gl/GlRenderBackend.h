#pragma once
// The windowed backend: an SDL2 window with OpenGL 3.3, the player's input
// from SDL, and each frame the scene (GlSceneRenderer) with the interface on
// top (GlUiRenderer), then a swap. It applies the display settings (Screen):
// fullscreen (which F11 and Alt+Enter toggle: see EventSystem), and waiting for the display
// unless the frame rate has no limit. An offscreen backend (SDL's offscreen
// driver, EGL) draws only when asked: a screenshot, or a test reading back
// pixels, at the display size the interface is laid out for (Screen); it
// leaves the engine's input alone, so scripts keep driving it.
//   engine.addBackend(GlRenderBackend::create({}, error));
// Screenshots are PNG files of the frame as shown. Rendering reads the
// scene; it never changes game state. Main thread only; one at a time.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/gl/GlSceneRenderer.h"
#include "platform/render/gl/GlWindow.h"

namespace hv {

class GlTextureCache;
class GlUiRenderer;
class SdlInput;

class GlRenderBackend : public EngineBackend {
public:
    using Options = GlWindow::Options;

    // nullptr, with the reason in `error`, when no window or GL 3.3 context
    // can be made (no display, no GL driver).
    static std::unique_ptr<GlRenderBackend> create(const Options& options, std::string& error);
    ~GlRenderBackend() override;

    void pollInput(Input& input) override;
    void present(Scene& scene, float unscaledDt) override;
    bool wantsPresent() const override { return !m_window->offscreen(); }

    // Draws a frame of the scene into the back buffer without showing it;
    // `dt` moves water and weather on.
    void draw(const Scene& scene, float dt);
    // The back buffer as RGBA8, rows from the top.
    void readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const;
    // Draws the scene as it stands and writes it to `file` (PNG).
    bool screenshot(const Scene& scene, const std::filesystem::path& file, std::string& error);

    bool offscreen() const { return m_window->offscreen(); }
    // The window is minimised or hidden: nobody sees what is drawn.
    bool minimised() const { return m_window->minimised(); }
    // The display in pointer pixels (what the interface is laid out for).
    Vec2 displaySize() const { return m_window->size(); }
    std::uint64_t framesPresented() const { return m_presented; }
    const GlSceneRenderer::Stats& sceneStats() const { return m_scene->stats(); }
    // Runs after every presented frame, with the scene shown (start-up timing).
    void setPresentListener(std::function<void(const Scene&)> fn) { m_onPresent = std::move(fn); }

private:
    GlRenderBackend() = default;
    void applySettings();

    std::unique_ptr<GlWindow> m_window;
    std::unique_ptr<GlTextureCache> m_textures;
    std::unique_ptr<GlSceneRenderer> m_scene;
    std::unique_ptr<GlUiRenderer> m_ui;
    std::unique_ptr<SdlInput> m_input;
    std::function<void(const Scene&)> m_onPresent;
    std::uint64_t m_presented = 0;
    const Scene* m_lastScene = nullptr;
    int m_vsyncFor = -1;  // the frame rate the swap interval was set for
    bool m_paced = true;
};

}  // namespace hv
