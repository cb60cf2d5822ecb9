#pragma once
// Lays out user-interface trees. Rectangles are in canvas pixels (1280 x 720
// reference, y down from the top-left): a root canvas covers the whole
// reference canvas, each object below it takes its rectangle from its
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
    // Has a Canvas and no Canvas above it.
    static bool isRootCanvas(const GameObject& object);
};

}  // namespace hv
