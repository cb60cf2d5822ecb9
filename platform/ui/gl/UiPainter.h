#pragma once
// Paints a scene's user interface into a Dear ImGui draw list, in display
// pixels: the root canvases (scaled uniformly to the display, UiLayout) in
// UiLayout's draw order, the overlay textures by depth over the canvases they
// cover (OverlayTexture::coverBelow), then the
// immediate-mode labels (outlined, and kept a little inside the display),
// then the notice of the moment (Notice) where it covers no control. What
// each element looks like:
//   Image   its colour (and texture) x the enclosing groups' alpha, filled to
//           fillAmount by its fill method;
//   Text    wrapped in its rectangle at fontSize scaled with the canvas;
//   Button, Toggle, Scrollbar  their object's image tinted: darker while
//           pressed, lighter under the pointer, greyed and faded when they
//           cannot be used; a toggle adds a check box, a scroll bar its handle;
//           the control with the keyboard focus gets a bright ring;
//   ScrollRect  clips its content to the view;
//   UiDial  a rim, spokes and hub turned by its angle;
//   UiArrow an outlined arrow turned by its angle;
//   Minimap  on an element, or with the element as its view, drawn into its
//           rectangle (MinimapPainter).
// Reads the scene; changes nothing.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

struct ImDrawList;

namespace hv {

class OverlayTexture;
class Scene;
class ShapeImages;
class Texture;
class UiFonts;

class UiPainter {
public:
    // Turns a texture into the id ImGui draws it with (a GL texture name).
    using TextureIds = std::function<void*(const std::shared_ptr<Texture>&)>;

    // `shapes`, when given, keeps the styled shapes as images between frames.
    UiPainter(const UiFonts& fonts, TextureIds textures, ShapeImages* shapes = nullptr)
        : m_fonts(fonts), m_textures(std::move(textures)), m_shapes(shapes) {}
    struct Shapes {
        ShapeImages* images;
        const TextureIds& ids;
    };

    // `display`: the display's size in pixels.
    void paint(ImDrawList& list, const Scene& scene, Vec2 display) const;
    // The keyboard focus's ring round `rect` (display pixels), `scale`
    // display pixels per canvas pixel; ad screens draw it too.
    static void paintFocusRing(ImDrawList& list, const UiRect& rect, float scale);
    // The notice's box: its text at kNoticeFontSize with padding, wrapped
    // to at most kNoticeMaxWidth (canvas pixels).
    static Vec2 noticeSize(const UiFonts& fonts, const std::string& text);
    static constexpr int kNoticeFontSize = 22;
    static constexpr float kNoticeMaxWidth = 560;

private:
    // `beforeCanvas` runs with a root canvas's sort order before it is drawn.
    void paintCanvases(ImDrawList& list, const Scene& scene, Vec2 display,
                       const std::function<void(int)>& beforeCanvas) const;
    void paintOverlay(ImDrawList& list, const OverlayTexture& overlay) const;
    void paintLabels(ImDrawList& list, const Scene& scene, Vec2 display) const;
    void paintNotice(ImDrawList& list, const Scene& scene, Vec2 display) const;

    const UiFonts& m_fonts;
    TextureIds m_textures;
    ShapeImages* m_shapes;
};

}  // namespace hv
