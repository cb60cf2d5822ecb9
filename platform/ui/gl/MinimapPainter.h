#pragma once
// Draws a Minimap into the rectangle of its interface element: the roads as
// grey strips, each map item as a dot in its colour, the current item as a ringed
// marker, and the followed target as an arrow at the centre pointing where it
// heads (up when the map turns with it). The element's own Image, if any,
// is the map's background. Display pixels; reads the minimap only.
#include "platform/ui/UiRect.h"

struct ImDrawList;

namespace hv {

class Minimap;

class MinimapPainter {
public:
    static void paint(ImDrawList& list, const Minimap& map, const UiRect& rect, float alpha);
};

}  // namespace hv
