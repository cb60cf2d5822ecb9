#include "platform/render/gl/GlRenderBackend.h"

#include <SDL.h>
#include <malloc.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <cstring>
#include <future>

#include "platform/ads/HouseAdServer.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/render/gl/GlTextureCache.h"
#include "platform/render/gl/PngWriter.h"
#include "platform/render/gl/SdlInput.h"
#include "platform/ui/Screen.h"
#include "platform/ui/gl/AdPanelPainter.h"
#include "platform/ui/gl/GlUiRenderer.h"
#include "platform/ui/gl/UiFonts.h"

namespace hv {

std::unique_ptr<GlRenderBackend> GlRenderBackend::create(const Options& given, std::string& error) {
    std::unique_ptr<GlRenderBackend> b(new GlRenderBackend());
    // The font bakes while the window and the GL driver come up.
    auto fonts = std::async(std::launch::async, &GlUiRenderer::bakeFonts);
    Options options = given;
    // Mesa's software rasterizer starts a thread per processor. Held to 60
    // frames a second, four draw every frame in time and cost less than a
    // dozen waking each frame; a player's own setting stays, and flat-out
    // runs (benchmarks, measurements) keep them all.
    if (options.paced) setenv("LP_NUM_THREADS", "4", 0);
    if (options.offscreen) {
        // Pictures of the display the interface is laid out for.
        options.width = Screen::width();
        options.height = Screen::height();
    } else {
        options.fullscreen = Screen::fullscreen();
    }
    b->m_window = GlWindow::open(options, error);
    b->m_paced = options.paced;
    if (!b->m_window) return nullptr;
    b->m_textures = std::make_unique<GlTextureCache>();
    b->m_scene = std::make_unique<GlSceneRenderer>(*b->m_textures);
    GlTextureCache* textures = b->m_textures.get();
    b->m_ui = std::make_unique<GlUiRenderer>(
        b->m_window->sdl(), b->m_window->context(),
        [textures](const std::shared_ptr<Texture>& t) { return textures->get(t); }, fonts.get());
    if (!b->m_window->offscreen()) {
        b->m_input = std::make_unique<SdlInput>();
        Vec2 s = b->m_window->size();
        Screen::setSize(int(s.x), int(s.y));
        Application::setClipboardSink([](const std::string& text) { SDL_SetClipboardText(text.c_str()); });
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    Log::info(std::string("GL backend: ") + (b->m_window->offscreen() ? "offscreen, " : "window, ") +
              reinterpret_cast<const char*>(glGetString(GL_VERSION)) + ", " + (renderer ? renderer : "?"));
    return b;
}

GlRenderBackend::~GlRenderBackend() {
    if (m_input) Application::setClipboardSink(nullptr);
    // GL objects go while the context is still there.
    m_ui.reset();
    m_scene.reset();
    m_textures.reset();
    m_input.reset();
    m_window.reset();
}

void GlRenderBackend::pollInput(Input& input) {
    if (!m_input) {
        // Offscreen: nobody types here, but the queue must not fill up.
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        return;
    }
    Vec2 display = m_window->size();
    Engine* engine = Engine::currentOrNull();
    HouseAdServer* ads = engine ? engine->findBackend<HouseAdServer>() : nullptr;
    // While an ad covers the screen its buttons take every press.
    auto capture = [ads, display](Vec2 p) {
        if (!ads || !ads->panel()) return false;
        switch (AdPanelPainter::hitTest(*ads->panel(), display, p)) {
            case AdPanelPainter::Hit::Skip: ads->pressSkip(); break;
            case AdPanelPainter::Hit::Close: ads->pressClose(); break;
            case AdPanelPainter::Hit::None: break;
        }
        return true;
    };
    m_input->poll(input, display, capture, [](Vec2 s) { Screen::setSize(int(s.x), int(s.y)); });
    applySettings();
}

void GlRenderBackend::applySettings() {
    m_window->setFullscreen(Screen::fullscreen());
    int rate = m_paced ? Screen::frameRate() : 0;
    if (rate == m_vsyncFor) return;
    m_vsyncFor = rate;
    // Waiting for the display paces frames where the driver can; the frame
    // cap (the main loop's) holds them where it cannot. No limit: neither.
    bool vsync = rate != 0 && (m_window->setSwapInterval(-1) || m_window->setSwapInterval(1));
    if (rate == 0) m_window->setSwapInterval(0);
    Log::info(std::string("frames: ") + (rate ? std::to_string(rate) + " per second at most" : "no limit") +
              (vsync ? ", waiting for the display" : ""));
}

void GlRenderBackend::draw(const Scene& scene, float dt) {
    int w = 0, h = 0;
    m_window->drawableSize(w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_textures->sweep();  // before this frame's uploads, as the meshes are
    m_scene->render(scene, w, h, dt);
    m_ui->render(scene, m_window->size());
}

void GlRenderBackend::present(Scene& scene, float unscaledDt) {
    draw(scene, unscaledDt);
    m_window->swap();
    ++m_presented;
    if (m_onPresent) m_onPresent(scene);
    if (&scene != m_lastScene) {
        // The first frame of a scene is drawn: what the last scene held, on
        // both sides of the driver, is free now. Handing it back keeps a
        // session's resident memory that of the scene in view.
        m_lastScene = &scene;
#ifdef __GLIBC__
        malloc_trim(0);
#endif
    }
}

void GlRenderBackend::readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    m_window->drawableSize(width, height);
    rgba.assign(std::size_t(width) * std::size_t(height) * 4, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows start at the bottom.
    std::size_t row = std::size_t(width) * 4;
    std::vector<std::uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* a = rgba.data() + std::size_t(y) * row;
        std::uint8_t* b = rgba.data() + std::size_t(height - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    // The picture is opaque, whatever alpha the blending left behind.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool GlRenderBackend::screenshot(const Scene& scene, const std::filesystem::path& file, std::string& error) {
    draw(scene, 0);
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    readPixels(rgba, w, h);
    if (!PngWriter::write(file, w, h, rgba, error)) return false;
    Log::info("screenshot " + file.string() + " (" + std::to_string(w) + " x " + std::to_string(h) + ")");
    return true;
}

}  // namespace hv
