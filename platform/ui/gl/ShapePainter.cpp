/*
 * Builds the finished shapes out of ImGui draw-list primitives and keeps no state between calls.
 * styled() works back to front, shadow, shaded body, gloss and then outline, so the order of its
 * steps decides what lies on top. Body and gloss both go through shaded(), which writes a fan of
 * triangles coloured by height when its two colours differ. shadowLayer() and glossBand() keep the
 * placement apart from the drawing, as dialAngle() does for dialBand().
 */
#include "platform/ui/gl/ShapePainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ui/gl/PackedColor.h"

namespace hv {

namespace {

constexpr float kDialStart = kPi * 0.75f;  // lower left, clockwise on screen
constexpr float kDialSweep = kPi * 1.5f;

ImU32 lerpColor(ImU32 a, ImU32 b, float t) {
    auto ch = [&](int shift) {
        float x = float((a >> shift) & 0xFF), y = float((b >> shift) & 0xFF);
        return unsigned(x + (y - x) * t + 0.5f) << shift;
    };
    return ch(IM_COL32_R_SHIFT) | ch(IM_COL32_G_SHIFT) | ch(IM_COL32_B_SHIFT) | ch(IM_COL32_A_SHIFT);
}

// The outline of a rounded rectangle, clockwise from its top-left corner.
std::vector<ImVec2> outlineOf(const UiRect& r, float radius) {
    float rad = std::clamp(radius, 0.f, std::min(r.width, r.height) * 0.5f);
    std::vector<ImVec2> pts;
    // Arc steps per corner grow with the radius, and each corner gives steps + 1 points: 8 in all
    // below 4 pixels, 20 below 12 and 32 from there on.
    const int steps = rad < 4 ? 1 : (rad < 12 ? 4 : 7);
    const ImVec2 centres[4] = {{r.x + rad, r.y + rad},
                               {r.x + r.width - rad, r.y + rad},
                               {r.x + r.width - rad, r.y + r.height - rad},
                               {r.x + rad, r.y + r.height - rad}};
    for (int c = 0; c < 4; ++c) {
        float a0 = kPi + float(c) * kPi / 2;
        for (int i = 0; i <= steps; ++i) {
            float a = a0 + kPi / 2 * float(i) / float(steps);
            pts.push_back({centres[c].x + std::cos(a) * rad, centres[c].y + std::sin(a) * rad});
        }
    }
    return pts;
}

}  // namespace

void ShapePainter::shaded(ImDrawList& list, const UiRect& r, float radius, ImU32 top, ImU32 bottom) {
    if (r.width <= 0 || r.height <= 0) return;
    if (top == bottom) {
        list.AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height), top, radius);
        return;
    }
    std::vector<ImVec2> pts = outlineOf(r, radius);
    auto colorAt = [&](float y) {
        return lerpColor(top, bottom, std::clamp((y - r.y) / r.height, 0.f, 1.f));
    };
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    const int n = int(pts.size());
    list.PrimReserve(n * 3, n + 1);
    // Read only after PrimReserve(), which may start a new vertex offset and set the running index
    // back to zero.
    auto base = ImDrawIdx(list._VtxCurrentIdx);
    ImVec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    // The colour is linear in height, so blending between the centre and two rim points gives the
    // right shade throughout a triangle.
    list.PrimWriteVtx(c, white, colorAt(c.y));
    for (ImVec2 p : pts) list.PrimWriteVtx(p, white, colorAt(p.y));
    for (int i = 0; i < n; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(ImDrawIdx(base + 1 + i));
        list.PrimWriteIdx(ImDrawIdx(base + 1 + (i + 1) % n));
    }
    // A smoothed edge in the middle colour hides the fan's stair steps.
    list.AddPolyline(pts.data(), n, lerpColor(colorAt(c.y), colorAt(c.y) & ~IM_COL32_A_MASK, 0.5f),
                     ImDrawFlags_Closed, 1.f);
}

void ShapePainter::styled(ImDrawList& list, const UiRect& r, const ImageStyle& s, Color color, float alpha,
                          float k) {
    const float radius = s.radius * k;
    if (s.shadow > 0) {
        for (int i = 0; i < kShadowLayers; ++i) {
            float grow = 0;
            UiRect sh = shadowLayer(r, s.shadow * k, i, &grow);
            list.AddRectFilled(ImVec2(sh.x, sh.y), ImVec2(sh.x + sh.width, sh.y + sh.height),
                               packedColor({0, 0, 0, kShadowAlpha * color.a}, alpha), radius + grow);
        }
    }
    // `shade` is the share of brightness lost at the foot: 0.25 leaves 75% of each channel. At 0
    // both ends are equal and shaded() draws one flat rectangle.
    Color foot{color.r * (1 - s.shade), color.g * (1 - s.shade), color.b * (1 - s.shade), color.a};
    shaded(list, r, radius, packedColor(color, alpha), packedColor(foot, alpha));
    if (s.gloss > 0) {
        UiRect top = glossBand(r, k);
        shaded(list, top, std::max(0.f, radius - 2 * k),
               packedColor({1, 1, 1, 0.3f * s.gloss * color.a}, alpha), packedColor({1, 1, 1, 0}, alpha));
    }
    if (s.outline > 0)
        list.AddRect(ImVec2(r.x, r.y), ImVec2(r.x + r.width, r.y + r.height),
                     packedColor(s.outlineColor, alpha), radius, 0, s.outline * k);
}

UiRect ShapePainter::shadowLayer(const UiRect& r, float drop, int i, float* grow) {
    // With a drop of 10, layer 0 grows by 5 and layer 1 by 10; both lie 6 lower than the shape,
    // and half of the growth in width goes to each side.
    float g = float(i + 1) * drop * 0.5f;
    if (grow) *grow = g;
    return {r.x - g * 0.5f, r.y + drop * 0.6f, r.width + g, r.height + g * 0.4f};
}

UiRect ShapePainter::glossBand(const UiRect& r, float k) {
    return {r.x + 2 * k, r.y + 2 * k, r.width - 4 * k, r.height * 0.5f};
}

// Screen y grows downwards, so share 0 points to 135 degrees (lower left), 0.5 to 270 (straight
// up) and 1 to 405 (lower right).
float ShapePainter::dialAngle(float share) { return kDialStart + kDialSweep * std::clamp(share, 0.f, 1.f); }

void ShapePainter::dialBand(ImDrawList& list, const UiRect& r, float share, float width, ImU32 color) {
    if (share <= 0) return;
    float radius = std::min(r.width, r.height) * 0.5f - width * 0.5f;
    if (radius <= 1) return;
    ImVec2 c(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
    list.PathClear();
    list.PathArcTo(c, radius, kDialStart, dialAngle(share), std::max(4, int(48 * share)));
    list.PathStroke(color, 0, width);
}

}  // namespace hv
