#pragma once
// Draws the interface's icons (UiIcon's glyphs) into a Dear ImGui draw list
// from vector shapes: each glyph in a square of the rectangle's shorter
// side, centred, in one colour (parts that sit behind others in a fainter
// share of it).
#include "platform/ui/UiIcon.h"
#include "platform/ui/UiRect.h"

struct ImDrawList;

namespace hv {

class IconPainter {
public:
    static void paint(ImDrawList& list, Glyph glyph, const UiRect& rect, Color color, float alpha = 1);
};

}  // namespace hv
