#pragma once
// An axis-aligned rectangle in pixels, y down from the top-left corner: the
// coordinates of the canvas (1280 x 720 reference) and of the immediate-mode
// GUI pass (display pixels).
#include "platform/core/Math.h"

namespace hv {

struct UiRect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges count as inside on the top-left and outside on the bottom-right,
    // so two rectangles sharing an edge never both hold a point.
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

}  // namespace hv
