/*
 * Paints a scene's interface into one ImGui draw list, back to front: overlay textures merged
 * between the canvases, then immediate labels, then the notice. paintCanvases() walks the elements
 * in the order UiLayout gives and remembers the display rectangle and clip of each object, from
 * which its children take theirs. The state of a selectable becomes a tint, and the helpers then
 * draw the parts of the object one over another, text last. Untextured styled images come from
 * kept shape images where there is one, else from ShapePainter.
 */
#include "platform/ui/gl/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Notice.h"
#include "platform/core/Scene.h"
#include "platform/packages/Minimap.h"
#include "platform/ui/AdLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImmediateLabel.h"
#include "platform/ui/NoticeLayout.h"
#include "platform/ui/OverlayTexture.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiArrow.h"
#include "platform/ui/UiDial.h"
#include "platform/ui/UiIcon.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/gl/IconPainter.h"
#include "platform/ui/gl/MinimapPainter.h"
#include "platform/ui/gl/PackedColor.h"
#include "platform/ui/gl/ShapeImages.h"
#include "platform/ui/gl/ShapePainter.h"
#include "platform/ui/gl/UiFonts.h"

namespace hv {

namespace {

// How a selectable's image shows its state: darker while pressed, lighter
// under the pointer or the keyboard focus, greyed and faded out of use.
constexpr Color kPressedTint{0.74f, 0.74f, 0.74f, 1};
constexpr float kHoverLighten = 0.14f;
constexpr Color kDisabledTint{0.7f, 0.7f, 0.7f, 0.5f};
// The keyboard focus: a warm ring outside the control, over a dark one so
// that it reads on light and dark buttons alike.
constexpr Color kFocusRing{1, 0.86f, 0.3f, 1};
constexpr Color kFocusShadow{0.05f, 0.05f, 0.08f, 0.85f};
// The notice: light text on a dark rounded box.
constexpr Color kNoticeBox{0.07f, 0.08f, 0.11f, 0.92f};
constexpr Color kNoticeEdge{1, 0.86f, 0.3f, 0.9f};
constexpr Color kNoticeText{1, 1, 1, 1};
constexpr float kNoticePadding = 22;
constexpr float kNoticeFade = 0.12f;  // of its time on screen, at each end

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

UiRect intersect(const UiRect& a, const UiRect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

ImVec2 v(float x, float y) { return ImVec2(x, y); }

// A clockwise sweep from the top covering `fill` of a turn, clipped to the
// rectangle, textured by the rectangle's coordinates.
void radialFill(ImDrawList& list, const UiRect& r, float fill, ImU32 col, void* tex) {
    list.PushClipRect(v(r.x, r.y), v(r.x + r.width, r.y + r.height), true);
    if (tex) list.PushTextureID(tex);
    ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    Vec2 c = r.center();
    // Half the diagonal, so that the fan reaches out to the corners and the clip gives the
    // straight edges: 30 by 40 needs 25.
    float radius = 0.5f * std::sqrt(r.width * r.width + r.height * r.height);
    int n = std::max(4, int(std::ceil(64 * fill)));
    auto uv = [&](float x, float y) {
        return tex ? v((x - r.x) / std::max(r.width, 1e-3f), (y - r.y) / std::max(r.height, 1e-3f)) : white;
    };
    // The sweep is open, so its first and last rim points are separate vertices: n + 1 on the rim
    // and one in the centre. The texture has to be pushed before this, as the triangles join the
    // draw command that is current now.
    list.PrimReserve(n * 3, n + 2);
    auto base = ImDrawIdx(list._VtxCurrentIdx);
    list.PrimWriteVtx(v(c.x, c.y), uv(c.x, c.y), col);
    for (int i = 0; i <= n; ++i) {
        // Screen y grows downwards, so a growing angle turns clockwise.
        float a = -kPi / 2 + 2 * kPi * fill * float(i) / float(n);
        float x = c.x + std::cos(a) * radius, y = c.y + std::sin(a) * radius;
        list.PrimWriteVtx(v(x, y), uv(x, y), col);
    }
    for (int i = 0; i < n; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(ImDrawIdx(base + 1 + i));
        list.PrimWriteIdx(ImDrawIdx(base + 2 + i));
    }
    if (tex) list.PopTextureID();
    list.PopClipRect();
}

// A selectable's image under the pointer, pressed or out of use.
struct Tint {
    Color multiply{1, 1, 1, 1};
    float lighten = 0;  // share of the way to white
};

// Multiplies first and then moves the colour, but not its alpha, towards white: 0.5 lightened by
// 0.14 becomes 0.57.
Color tinted(Color c, const Tint& t) {
    Color m = times(c, t.multiply);
    return t.lighten > 0 ? Color{m.r + (1 - m.r) * t.lighten, m.g + (1 - m.g) * t.lighten,
                                 m.b + (1 - m.b) * t.lighten, m.a}
                         : m;
}

// A styled shape from its image where one is kept, else as outlines.
void drawStyled(ImDrawList& list, const UiRect& r, const ImageStyle& style, Color c, float alpha, float scale,
                const UiPainter::Shapes& shapes) {
    if (shapes.images) {
        ShapeImages::Placed p = shapes.images->find(r, style, c, scale);
        if (p.image) {
            // The colour and its own alpha went into find(), so the quad is drawn white and only
            // `alpha` fades it; a fade thus asks for the same image throughout.
            list.AddImage(shapes.ids(p.image), v(p.at.x, p.at.y),
                          v(p.at.x + p.at.width, p.at.y + p.at.height), ImVec2(0, 0), ImVec2(1, 1),
                          packedColor({1, 1, 1, 1}, alpha));
            return;
        }
    }
    ShapePainter::styled(list, r, style, c, alpha, scale);
}

void drawImage(ImDrawList& list, const Image& img, const UiRect& r, const Tint& tint, float alpha, void* tex,
               float scale, const UiPainter::Shapes& shapes) {
    float f = img.fillAmount();
    if (f <= 0 || r.width <= 0 || r.height <= 0) return;
    Color c = tinted(img.color(), tint);
    ImU32 col = packedColor(c, alpha);
    // Fully transparent after tint and fade: nothing is drawn, not even the track of an arc.
    if ((col >> IM_COL32_A_SHIFT) == 0) return;
    const ImageStyle& style = img.style();
    // The band is a share of half the shorter side: 100 by 80 with a band of 0.25 gives 10 pixels.
    // The whole track goes first and the filled part over it; the tint changes the fill alone.
    if (img.fillMethod() == FillMethod::Arc) {
        float width = std::min(r.width, r.height) * 0.5f * style.band;
        ShapePainter::dialBand(list, r, 1, width, packedColor(style.trackColor, alpha));
        ShapePainter::dialBand(list, r, f, width, col);
        return;
    }
    UiRect part = r;
    ImVec2 uv0(0, 0), uv1(1, 1);
    // Rectangle and texture coordinates shrink together, so a texture is uncovered rather than
    // squeezed. Vertical fills from the foot: 100 high at 0.3 starts 70 down, with uv0.y at 0.7. A
    // full radial fill goes on to the drawing below, where the style applies; a partial one
    // ignores the style.
    switch (img.fillMethod()) {
        case FillMethod::Horizontal:
            part.width = r.width * f;
            uv1.x = f;
            break;
        case FillMethod::Vertical:
            part.height = r.height * f;
            part.y = r.y + r.height - part.height;
            uv0.y = 1 - f;
            break;
        case FillMethod::Radial360:
            if (f < 1) {
                radialFill(list, r, f, col, tex);
                return;
            }
            break;
        case FillMethod::Arc: break;
    }
    ImVec2 a(part.x, part.y), b(part.x + part.width, part.y + part.height);
    if (tex) {
        if (style.radius > 0)
            list.AddImageRounded(tex, a, b, uv0, uv1, col, style.radius * scale);
        else
            list.AddImage(tex, a, b, uv0, uv1, col);
    } else if (style.radius > 0 || style.shade > 0 || style.shadow > 0 || style.outline > 0) {
        // A part filled keeps the rounded ends of the whole: the shape is
        // drawn whole and cut at the fill.
        bool cut = part.width < r.width || part.height < r.height;
        if (cut) list.PushClipRect(a, b, true);
        // Asked for at the full size `r` and not at the part's, so a bar that fills up keeps the
        // same shape image from frame to frame.
        drawStyled(list, r, style, c, alpha, scale, shapes);
        if (cut) list.PopClipRect();
    } else {
        list.AddRectFilled(a, b, col);
    }
}

void drawCheckBox(ImDrawList& list, const UiRect& r, bool on, Color tint, float alpha) {
    float s = std::min(r.height * 0.6f, r.width * 0.3f);
    float x = r.x + r.height * 0.2f, y = r.y + (r.height - s) * 0.5f;
    list.AddRectFilled(v(x, y), v(x + s, y + s), packedColor(times({1, 1, 1, 0.92f}, tint), alpha),
                       s * 0.15f);
    list.AddRect(v(x, y), v(x + s, y + s), packedColor(times({0.1f, 0.1f, 0.12f, 1}, tint), alpha), s * 0.15f,
                 0, std::max(1.f, s * 0.06f));
    if (on) {
        ImVec2 pts[3] = {v(x + s * 0.22f, y + s * 0.52f), v(x + s * 0.42f, y + s * 0.74f),
                         v(x + s * 0.8f, y + s * 0.26f)};
        list.AddPolyline(pts, 3, packedColor(times({0.12f, 0.55f, 0.2f, 1}, tint), alpha), 0,
                         std::max(2.f, s * 0.16f));
    }
}

void drawScrollHandle(ImDrawList& list, const Scrollbar& bar, const UiRect& r, Color tint, float alpha) {
    UiRect h = r;
    // The handle is `size` of the track long and `value` moves it through what is left: 200 wide
    // with size 0.25 and value 0.5 gives a handle of 50 starting at 75. A vertical bar counts from
    // the foot, so value 1 puts the handle at the top.
    if (bar.direction() == Scrollbar::Direction::LeftToRight) {
        h.width = r.width * bar.size();
        h.x = r.x + (r.width - h.width) * bar.value();
    } else {
        h.height = r.height * bar.size();
        h.y = r.y + (r.height - h.height) * (1 - bar.value());
    }
    // A knob as round as the track it runs in.
    float inset = std::min(3.f, std::min(h.width, h.height) * 0.2f);
    // Taking the inset off half the thickness leaves a half circle at each end: a track 10 thick
    // has an inset of 2, so a handle 6 thick with radius 3. A bar without an Image gets a fixed 4.
    float round = bar.gameObject().getComponent<Image>() ? std::min(h.width, h.height) * 0.5f - inset : 4.f;
    list.AddRectFilled(v(h.x + inset, h.y + inset), v(h.x + h.width - inset, h.y + h.height - inset),
                       packedColor(times({0.95f, 0.95f, 0.97f, 0.95f}, tint), alpha), round);
}

void drawDial(ImDrawList& list, const UiDial& dial, const UiRect& r, float alpha) {
    Vec2 c = r.center();
    float radius = std::min(r.width, r.height) * 0.5f;
    if (radius <= 1) return;
    ImU32 col = packedColor(dial.color, alpha);
    float rim = std::max(3.f, radius * 0.14f);
    list.AddCircle(v(c.x, c.y), radius - rim * 0.5f, col, 48, rim);
    list.AddCircleFilled(v(c.x, c.y), radius * 0.2f, col, 24);
    // Three spokes: up-left, up-right and down, turned with the dial; the
    // top of the rim carries a mark so that the turn reads at a glance.
    float turn = dial.angle * kPi / 180.f;
    for (float a : {-kPi / 2 - 1.1f, -kPi / 2 + 1.1f, kPi / 2}) {
        float t = a + turn;
        list.AddLine(v(c.x, c.y), v(c.x + std::cos(t) * (radius - rim), c.y + std::sin(t) * (radius - rim)),
                     col, std::max(2.f, radius * 0.1f));
    }
    float top = -kPi / 2 + turn;
    list.AddCircleFilled(v(c.x + std::cos(top) * (radius - rim * 0.5f),
                           c.y + std::sin(top) * (radius - rim * 0.5f)),
                         rim * 0.8f, packedColor({0.95f, 0.3f, 0.15f, 1}, alpha), 12);
}

// An arrow turned by its angle: a broad head and a shaft, outlined so that
// it reads over sky and road alike.
void drawArrow(ImDrawList& list, const UiArrow& arrow, const UiRect& r, float alpha) {
    Vec2 c = r.center();
    float s = std::min(r.width, r.height) * 0.5f;
    if (s <= 1) return;
    // At 0 the arrow points up, and a positive angle turns it clockwise: at 90 the tip {0, -1}
    // lands on {1, 0}.
    float t = arrow.angle * kPi / 180.f;
    float cs = std::cos(t), sn = std::sin(t);
    // Points of an arrow pointing up, in units of the half size.
    const Vec2 shape[] = {{0, -1},        {0.8f, -0.1f},   {0.32f, -0.1f}, {0.32f, 0.9f},
                          {-0.32f, 0.9f}, {-0.32f, -0.1f}, {-0.8f, -0.1f}};
    // The parts below pick their corners by index, 0, 1 and 6 for the head and 2 to 5 for the
    // shaft, so the order of `shape` must not change alone. The outline runs through all seven in
    // turn and leaves no seam between head and shaft.
    ImVec2 pts[7];
    for (int i = 0; i < 7; ++i) {
        Vec2 p = shape[i];
        pts[i] = v(c.x + (p.x * cs - p.y * sn) * s, c.y + (p.x * sn + p.y * cs) * s);
    }
    ImU32 fill = packedColor(arrow.color, alpha);
    // Head and shaft as two convex parts.
    ImVec2 head[3] = {pts[0], pts[1], pts[6]};
    ImVec2 shaft[4] = {pts[2], pts[3], pts[4], pts[5]};
    list.AddConvexPolyFilled(head, 3, fill);
    list.AddConvexPolyFilled(shaft, 4, fill);
    list.AddPolyline(pts, 7, packedColor(arrow.outline, alpha), ImDrawFlags_Closed,
                     std::max(1.5f, s * 0.08f));
}

}  // namespace

void UiPainter::paintFocusRing(ImDrawList& list, const UiRect& r, float k) {
    // The dark ring is 2k wider than the warm one on the same path, so it shows by k on either
    // side. The 2-pixel minimum keeps the warm ring visible at small scales.
    float gap = 3 * k, width = std::max(2.f, 3 * k);
    ImVec2 a(r.x - gap, r.y - gap), b(r.x + r.width + gap, r.y + r.height + gap);
    list.AddRect(a, b, packedColor(kFocusShadow), 8 * k, 0, width + 2 * k);
    list.AddRect(a, b, packedColor(kFocusRing), 8 * k, 0, width);
}

// Works in canvas units. The padding is full at each side but only half above and below: text of
// 100 by 30 gives 144 by 52. The wrap width leaves out the side padding, so wrapped lines that fit
// keep the box within kNoticeMaxWidth.
Vec2 UiPainter::noticeSize(const UiFonts& fonts, const std::string& text) {
    Vec2 t = fonts.measure(text, float(kNoticeFontSize), kNoticeMaxWidth - 2 * kNoticePadding);
    return {t.x + 2 * kNoticePadding, t.y + kNoticePadding};
}

void UiPainter::paint(ImDrawList& list, const Scene& scene, Vec2 display) const {
    std::vector<const OverlayTexture*> overlays;
    for (const OverlayTexture* o : scene.findObjectsOfType<OverlayTexture>())
        if (o->enabled() && o->alpha() > 0) overlays.push_back(o);
    // Sorted by coverBelow first, so that one running index can hand out the overlays as canvases
    // come up; depth orders those at the same level, and equal ones keep the order they were found
    // in.
    std::stable_sort(overlays.begin(), overlays.end(), [](auto* a, auto* b) {
        return a->coverBelow() != b->coverBelow() ? a->coverBelow() < b->coverBelow()
                                                  : a->depth() < b->depth();
    });
    // Shared by the callback and the loop after the canvases, so that no overlay is painted twice.
    // With canvases at 0, 5 and 10 taken in that order, an overlay with coverBelow 5 goes over
    // canvas 0 and under 5; one with 11 comes after all three.
    std::size_t drawn = 0;
    // Before the root canvases of `sortOrder` and up: the overlays that stay under them.
    auto overlaysUnder = [&](int sortOrder) {
        for (; drawn < overlays.size() && overlays[drawn]->coverBelow() <= sortOrder; ++drawn)
            paintOverlay(list, *overlays[drawn]);
    };
    paintCanvases(list, scene, display, overlaysUnder);
    for (; drawn < overlays.size(); ++drawn) paintOverlay(list, *overlays[drawn]);
    paintLabels(list, scene, display);
    paintNotice(list, scene, display);
}

void UiPainter::paintNotice(ImDrawList& list, const Scene& scene, Vec2 display) const {
    std::optional<std::string> text = Notice::current();
    if (!text) return;
    Vec2 canvas = UiLayout::canvasSizeFor(display);
    UiRect at = NoticeLayout::place(UiLayout::drawOrder(scene), AdLayout::bannerOnScreen(canvas),
                                    noticeSize(m_fonts, *text), canvas);
    UiRect r = UiLayout::toDisplay(at, display);
    float k = UiLayout::canvasScale(display);
    float p = Notice::progress();
    // Rises over the first 12% of the time and falls over the last: progress 0.06 and 0.94 both
    // give half, 0.12 to 0.88 full.
    float alpha = std::clamp(std::min(p, 1 - p) / kNoticeFade, 0.f, 1.f);
    list.AddRectFilled(v(r.x, r.y), v(r.x + r.width, r.y + r.height), packedColor(kNoticeBox, alpha), 10 * k);
    list.AddRect(v(r.x, r.y), v(r.x + r.width, r.y + r.height), packedColor(kNoticeEdge, alpha), 10 * k, 0,
                 std::max(1.f, 2 * k));
    // Takes off, at scale `k`, the side padding that noticeSize() added; the height stays whole
    // because the text is centred in it.
    UiRect inner{r.x + kNoticePadding * k, r.y, r.width - 2 * kNoticePadding * k, r.height};
    m_fonts.drawText(list, *text, float(kNoticeFontSize) * k, inner, TextAnchor::MiddleCenter,
                     packedColor(kNoticeText, alpha));
}

void UiPainter::paintCanvases(ImDrawList& list, const Scene& scene, Vec2 display,
                              const std::function<void(int)>& beforeCanvas) const {
    std::vector<UiElement> elements = UiLayout::drawOrder(scene);
    if (elements.empty()) return;
    // Gathered beforehand, because the walk below meets an object without knowing whether a view
    // scrolls it.
    std::unordered_set<const GameObject*> scrollContents;
    for (const UiElement& e : elements)
        if (auto* sr = e.object->getComponent<ScrollRect>(); sr && sr->enabled() && sr->content())
            scrollContents.insert(sr->content());

    const EventSystem* events = scene.findObjectOfType<EventSystem>();
    const Selectable* pressed = events ? events->pressed() : nullptr;
    const Selectable* focused = events ? events->focused() : nullptr;
    Engine* engine = Engine::currentOrNull();
    Vec2 pointer = engine ? engine->input().pointer() : Vec2{-1e9f, -1e9f};
    float textScale = UiLayout::canvasScale(display);

    // Minimaps drawn into an element other than their own object.
    std::unordered_map<const GameObject*, const Minimap*> mapViews;
    // Keyed by the element shown on; when several maps name the same one, the last found is
    // painted.
    for (const Minimap* m : scene.findObjectsOfType<Minimap>())
        if (m->enabled() && m->view) mapViews[m->view] = m;

    std::unordered_map<const GameObject*, UiRect> rects, clips;  // display pixels
    const UiRect screen{0, 0, display.x, display.y};
    for (const UiElement& e : elements) {
        const GameObject& o = *e.object;
        // Comes before the skip for hidden elements, so even a fully transparent canvas lets the
        // overlays under it through.
        if (e.object->getComponent<Canvas>() == e.canvas) beforeCanvas(e.canvas->sortOrder());
        UiRect r = UiLayout::toDisplay(e.rect, display);
        // Rectangle and clip are stored before that skip too, since children look them up through
        // their parent. An element whose parent has not been met falls back to the whole screen,
        // so parents must come first in the draw order.
        rects[&o] = r;
        UiRect clip = screen;
        if (auto it = clips.find(o.parent()); o.parent() && it != clips.end()) clip = it->second;
        // Scrolled content is held to its parent's rectangle on top of the inherited clip, so
        // nested views can only narrow it. Siblings of the content keep the wider clip.
        if (scrollContents.count(&o) && o.parent())
            if (auto it = rects.find(o.parent()); it != rects.end()) clip = intersect(clip, it->second);
        clips[&o] = clip;
        if (e.alpha <= 0 || clip.width <= 0 || clip.height <= 0) continue;

        Tint state;
        const Selectable* sel = o.getComponent<Selectable>();
        if (sel) {
            // Out of use wins over pressed, and pressed over hover or focus. The pointer is
            // compared with the canvas rectangle `e.rect`, not with `r` in display pixels.
            bool usable = sel->enabled() && sel->interactable() && e.interactable;
            if (!usable)
                state.multiply = kDisabledTint;
            else if (pressed == sel)
                state.multiply = kPressedTint;
            else if (e.rect.contains(pointer) || focused == sel)
                state.lighten = kHoverLighten;
        }
        const Color tint = state.multiply;
        // `clip` already carries what the ancestors cut away, so it replaces the current one
        // instead of being intersected with it.
        list.PushClipRect(v(clip.x, clip.y), v(clip.x + clip.width, clip.y + clip.height), false);
        if (auto* img = o.getComponent<Image>(); img && img->enabled())
            drawImage(list, *img, r, state, e.alpha, img->texture() ? m_textures(img->texture()) : nullptr,
                      textScale, {m_shapes, m_textures});
        if (auto* icon = o.getComponent<UiIcon>(); icon && icon->enabled())
            IconPainter::paint(list, icon->glyph(), r, icon->color(), e.alpha);
        const float frame = [&] {
            auto* img = o.getComponent<Image>();
            return img ? img->style().radius * textScale : 0.f;
        }();
        if (auto* map = o.getComponent<Minimap>(); map && map->enabled() && !map->view)
            MinimapPainter::paint(list, *map, r, e.alpha, frame);
        if (auto it = mapViews.find(&o); it != mapViews.end())
            MinimapPainter::paint(list, *it->second, r, e.alpha, frame);
        // `sel` may be null here: dynamic_cast then gives null and both controls are skipped.
        if (auto* bar = dynamic_cast<const Scrollbar*>(sel)) drawScrollHandle(list, *bar, r, tint, e.alpha);
        if (auto* tog = dynamic_cast<const Toggle*>(sel)) drawCheckBox(list, r, tog->isOn(), tint, e.alpha);
        if (auto* dial = o.getComponent<UiDial>(); dial && dial->enabled()) drawDial(list, *dial, r, e.alpha);
        if (auto* arrow = o.getComponent<UiArrow>(); arrow && arrow->enabled())
            drawArrow(list, *arrow, r, e.alpha);
        if (auto* text = o.getComponent<Text>(); text && text->enabled()) {
            const std::string shown = text->shown();
            const float em = float(text->fontSize()) * textScale;
            if (text->shadow().a > 0) {
                float d = text->shadowOffset() * textScale;
                m_fonts.drawText(list, shown, em, {r.x + d, r.y + d, r.width, r.height}, text->alignment(),
                                 packedColor(text->shadow(), e.alpha));
            }
            m_fonts.drawText(list, shown, em, r, text->alignment(), packedColor(text->color(), e.alpha));
        }
        if (sel && sel == focused) {
            // The ring sits outside the control: only the scroll view's clip holds it.
            list.PopClipRect();
            // Room for the ring: at scale 1 its dark stroke reaches about 5.5 pixels out, within
            // the 8 allowed. The pop after this block then takes off this clip instead of the
            // element's.
            list.PushClipRect(v(clip.x - 8 * textScale, clip.y - 8 * textScale),
                              v(clip.x + clip.width + 8 * textScale, clip.y + clip.height + 8 * textScale),
                              false);
            paintFocusRing(list, r, textScale);
        }
        list.PopClipRect();
    }
}

void UiPainter::paintOverlay(ImDrawList& list, const OverlayTexture& o) const {
    UiRect r = o.rect();
    ImVec2 a(r.x, r.y), b(r.x + r.width, r.y + r.height);
    if (o.texture())
        list.AddImage(m_textures(o.texture()), a, b, ImVec2(0, 0), ImVec2(1, 1), packedColor(o.color()));
    else
        list.AddRectFilled(a, b, packedColor(o.color()));
}

void UiPainter::paintLabels(ImDrawList& list, const Scene& scene, Vec2 display) const {
    for (const ImmediateLabel* l : scene.findObjectsOfType<ImmediateLabel>()) {
        if (!l->enabled()) continue;
        // Kept a little inside the display, so that a label placed at its
        // very edge is not cut off there, and outlined in a colour far from
        // its own, so that it reads over a bright sky and a dark one alike.
        const float inset = std::max(4.f, display.y * 0.008f);
        UiRect r = l->rect();
        // The upper bound never falls below `inset`, as std::clamp needs; a label wider than the
        // display then starts at the left inset.
        r.x = std::clamp(r.x, inset, std::max(inset, display.x - inset - r.width));
        r.y = std::clamp(r.y, inset, std::max(inset, display.y - inset - r.height));
        Color c = l->color();
        // Yellow weighs 0.89 and gets a dark halo, pure blue 0.11 and gets a white one.
        float luminance = 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
        ImU32 halo =
            luminance < 0.5f ? packedColor({1, 1, 1, 0.85f * c.a}) : packedColor({0, 0, 0, 0.85f * c.a});
        // The halo is the text itself drawn at five offsets of 6% of the font size, at least one
        // pixel: 3 pixels at size 50. A sixth draw puts the label's own colour on top.
        float o = std::max(1.f, float(l->fontSize()) * 0.06f);
        for (Vec2 d : {Vec2{-o, 0}, Vec2{o, 0}, Vec2{0, -o}, Vec2{0, o}, Vec2{o, o}})
            m_fonts.drawText(list, l->text(), float(l->fontSize()), {r.x + d.x, r.y + d.y, r.width, r.height},
                             l->alignment(), halo);
        m_fonts.drawText(list, l->text(), float(l->fontSize()), r, l->alignment(), packedColor(c));
    }
}

}  // namespace hv
