#pragma once
// Lays out user-interface trees. Rectangles are in canvas pixels (y down
// from the top-left). The canvas is the 1280 x 720 reference scaled
// uniformly to the display, and grown in the direction in which the display
// is longer than 16:9 (1706 x 720 at 21:9, 1280 x 960 at 4:3), so that
// nothing is squashed and elements anchored to an edge stay at that edge. A
// root canvas covers the whole canvas, each object below it takes its
// rectangle from its
// RectTransform within its parent's rectangle, an object without one takes
// its parent's, and a scroll view's content is slid by the view's position
// (see ScrollRect). Draw order: root canvases by sortOrder (higher on top,
// equal orders in scene order), then each tree depth first, parent before
// children, so later elements draw over earlier ones.
#include <vector>

#include "platform/ui/UiElement.h"

namespace hv {

class GameObject;
class Scene;

class UiLayout {
public:
    // The object's rectangle; outside any canvas an object lays out against
    // the full reference canvas.
    static UiRect rectOf(const GameObject& object);
    // Every object active in the hierarchy under an enabled root canvas, in
    // draw order. Subtrees under a disabled canvas are left out.
    static std::vector<UiElement> drawOrder(const Scene& scene);
    // The rectangle of `object` placed in `parent` (its parent's rectangle).
    static UiRect placeIn(const UiRect& parent, const GameObject& object);
    static UiRect fullCanvas();
    // The canvas for the current display (Screen), and for a display of
    // `display` pixels; never smaller than the reference size.
    static Vec2 canvasSize();
    static Vec2 canvasSizeFor(Vec2 display);
    // Display pixels per canvas pixel, the same on both axes.
    static float canvasScale(Vec2 display);
    static UiRect toDisplay(const UiRect& canvasRect, Vec2 display);
    static Vec2 toCanvas(Vec2 displayPoint, Vec2 display);
    // Has a Canvas and no Canvas above it.
    static bool isRootCanvas(const GameObject& object);
};

}  // namespace hv
