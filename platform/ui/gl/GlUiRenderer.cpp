#include "platform/ui/gl/GlUiRenderer.h"

#include <epoxy/gl.h>
#include <imgui.h>
#include <imgui_impl_opengl3.h>
#include <imgui_impl_sdl.h>

#include <cstdint>

#include "platform/ads/HouseAdServer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/ui/gl/AdPanelPainter.h"
#include "platform/ui/gl/ShapeImages.h"
#include "platform/ui/gl/UiFonts.h"
#include "platform/ui/gl/UiPainter.h"

namespace hv {

std::unique_ptr<UiFonts> GlUiRenderer::bakeFonts() {
    auto fonts = std::make_unique<UiFonts>();
    fonts->load(HAULVARN_FONT_FILE);
    return fonts;
}

GlUiRenderer::GlUiRenderer(SDL_Window* window, void* glContext, TextureNames textures,
                           std::unique_ptr<UiFonts> fonts)
    : m_fonts(fonts ? std::move(fonts) : bakeFonts()) {
    IMGUI_CHECKVERSION();
    m_context = ImGui::CreateContext(&m_fonts->atlas());
    ImGui::SetCurrentContext(m_context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the player's files
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    m_sdlBackend = ImGui_ImplSDL2_InitForOpenGL(window, glContext);
    m_glBackend = ImGui_ImplOpenGL3_Init("#version 330 core");
    m_ready = m_sdlBackend && m_glBackend;
    if (m_ready) uploadFontAtlas();
    if (!m_ready)
        Log::error("GlUiRenderer: Dear ImGui's SDL2/OpenGL3 backends did not start: no interface is drawn");
    m_shapes = std::make_unique<ShapeImages>();
    m_painter = std::make_unique<UiPainter>(
        *m_fonts,
        [textures](const std::shared_ptr<Texture>& t) -> void* {
            return reinterpret_cast<void*>(std::uintptr_t(textures(t)));
        },
        m_shapes.get());
}

void GlUiRenderer::uploadFontAtlas() {
    // The backend makes its programs and an RGBA copy of the atlas (four
    // bytes a texel, nearly all white); the copy gives way to a texture of
    // the coverage alone, which reads as white with that coverage as alpha.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImFontAtlas& atlas = m_fonts->atlas();
    unsigned char* coverage = nullptr;
    int w = 0, h = 0;
    atlas.GetTexDataAsAlpha8(&coverage, &w, &h);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &m_fontTexture);
    glBindTexture(GL_TEXTURE_2D, m_fontTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, w, h, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
    glBindTexture(GL_TEXTURE_2D, GLuint(bound));
    atlas.SetTexID(reinterpret_cast<ImTextureID>(std::uintptr_t(m_fontTexture)));
    // Nobody reads the atlas's pixels on this side again.
    atlas.ClearTexData();
}

GlUiRenderer::~GlUiRenderer() {
    if (m_fontTexture) glDeleteTextures(1, &m_fontTexture);
    ImGui::SetCurrentContext(m_context);
    if (m_glBackend) ImGui_ImplOpenGL3_Shutdown();
    if (m_sdlBackend) ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext(m_context);
}

void GlUiRenderer::render(const Scene& scene, Vec2 display) {
    if (!m_ready || display.x < 1 || display.y < 1) return;
    ImGui::SetCurrentContext(m_context);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The engine's display size wins over what the SDL backend read, so that
    // a screenshot of a resized frame lays out like the frame.
    ImGui::GetIO().DisplaySize = ImVec2(display.x, display.y);
    ImGui::NewFrame();
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    m_shapes->beginFrame();
    m_painter->paint(list, scene, display);
    Engine* engine = Engine::currentOrNull();
    if (HouseAdServer* ads = engine ? engine->findBackend<HouseAdServer>() : nullptr) {
        if (auto banner = ads->bannerOnScreen())
            AdPanelPainter::paintBanner(list, *m_fonts, *banner, display);
        if (const auto& panel = ads->panel()) AdPanelPainter::paintPanel(list, *m_fonts, *panel, display);
    }
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace hv
