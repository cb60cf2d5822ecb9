#pragma once
// Draws a Minimap into the rectangle of its interface element, inside its
// rounded frame: the roads as pale strips with darker edges, each map item
// as a disc in its colour (pumps with the pump, drop points with a check),
// the current item as a ringed, pulsing marker, a north mark, and the
// followed target as an arrow at the centre pointing where it heads (up when
// the map turns with it). The element's own Image, if any, is the map's
// background; its corner radius (`radius`, display pixels) rounds the frame
// drawn over the map's edge. Display pixels; reads the minimap only.
#include "platform/ui/UiRect.h"

struct ImDrawList;

namespace hv {

class Minimap;

class MinimapPainter {
public:
    static void paint(ImDrawList& list, const Minimap& map, const UiRect& rect, float alpha,
                      float radius = 0);
};

}  // namespace hv
