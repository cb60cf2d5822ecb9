#pragma once
// Pointer routing for user-interface trees, in canvas pixels (the pointer
// coordinates of hv::Input). The pointer meets the topmost element, in draw
// order (UiLayout), that contains the point and is one of: an enabled
// Selectable (Button, Toggle, Scrollbar), an enabled raycast-target Graphic,
// or an enabled ScrollRect. Skipped on the way down: elements under a
// CanvasGroup that does not block raycasts, and selectables that cannot be
// clicked now (not interactable, or under a CanvasGroup that is not
// interactable or has alpha 0) together with the graphics that belong to
// them; so a click passes through such a button to what lies below it. A
// graphic that belongs to no selectable stops the search there. Nothing
// drawn before the topmost shown modal panel (UiPanel) is met: a dialog
// takes every click aimed at what lies behind it.
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiElement.h"

namespace hv {

class Button;
class GameObject;
class Scene;
class ScrollRect;
class Selectable;
class UiPanel;

class UiEvents {
public:
    struct Hit {
        GameObject* object = nullptr;      // the element met, or nullptr
        Selectable* selectable = nullptr;  // what a click there operates
        ScrollRect* scrollRect = nullptr;  // the scroll view a drag there moves
    };

    static Hit raycast(const Scene& scene, Vec2 canvasPoint);
    // The clickable element under the point, or nullptr.
    static Selectable* hitTest(const Scene& scene, Vec2 canvasPoint);
    // The button under the point; nullptr when the topmost clickable element
    // there is something else (a toggle) or nothing.
    static Button* hitTestButton(const Scene& scene, Vec2 canvasPoint);
    // Clicks what hitTest finds; returns whether anything was clicked.
    static bool click(const Scene& scene, Vec2 canvasPoint);

    // Whether the pointer could operate the element if nothing covered it:
    // active in the hierarchy, enabled, interactable, under an enabled
    // canvas, and under no CanvasGroup that is not interactable, does not
    // block raycasts or has a combined alpha of 0.
    static bool isClickable(const Selectable& selectable);

    // The shown panel drawn last, which holds the keyboard focus; nullptr
    // when none is shown. A panel counts as shown while it is in the draw
    // order, enabled, visible (alpha above 0) and interactable.
    static UiPanel* topPanel(const Scene& scene);
    // The same over an already computed draw order; also gives its index.
    static UiPanel* topPanel(const std::vector<UiElement>& drawOrder, std::size_t* index = nullptr);
    // Whether any panel is shown, without laying the interface out.
    static bool anyPanelShown(const Scene& scene);
    // The index in the draw order of the topmost shown modal panel: the
    // pointer meets nothing drawn before it. 0 when none is shown.
    static std::size_t modalFloor(const std::vector<UiElement>& drawOrder);
};

}  // namespace hv
