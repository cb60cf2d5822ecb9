#pragma once
// The finished shapes of the interface, drawn into a Dear ImGui draw list in
// display pixels: rounded rectangles shaded from top to foot with a soft
// shadow, a gloss and an outline (an Image's ImageStyle), and the band of a
// dial. Shared by the interface, the ad screens and the minimap so that all
// of them have the same finish.
#include <imgui.h>

#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace hv {

class ShapePainter {
public:
    // A rounded rectangle whose colour runs from `top` at its top edge to
    // `bottom` at its foot; its edge is smoothed.
    static void shaded(ImDrawList& list, const UiRect& r, float radius, ImU32 top, ImU32 bottom);
    // An image's rectangle finished as `style` says (lengths scaled by
    // `scale`, display pixels per canvas pixel), in `color` faded by `alpha`.
    static void styled(ImDrawList& list, const UiRect& r, const ImageStyle& style, Color color, float alpha,
                       float scale);
    // The geometry styled() draws, shared with the shapes kept as images
    // (ShapeImages): shadow layer `i` of kShadowLayers under `r` for a
    // shadow falling `drop` pixels, each of kShadowAlpha of the shape's
    // opacity with its corners grown by `grow`; and the gloss band inside
    // `r` at `scale`.
    static constexpr int kShadowLayers = 2;
    static constexpr float kShadowAlpha = 0.16f;
    static UiRect shadowLayer(const UiRect& r, float drop, int i, float* grow);
    static UiRect glossBand(const UiRect& r, float scale);
    // The part of a dial's band from its start (lower left) clockwise
    // through `share` of its 270 degrees, `width` pixels wide, in the
    // largest circle that fits `r`.
    static void dialBand(ImDrawList& list, const UiRect& r, float share, float width, ImU32 color);
    // The dial's angle at `share` of its sweep, radians clockwise from +x.
    static float dialAngle(float share);
};

}  // namespace hv
