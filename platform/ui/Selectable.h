#pragma once
// Base of the user-interface elements a pointer can operate (Button, Toggle,
// Scrollbar): the interactable flag and what a click or a drag does.
// Pointer routing (UiEvents, EventSystem) only reaches an element that is
// active, enabled, interactable, under an enabled canvas and not shut off by
// a CanvasGroup; calling the element's own operations (Button::click) from
// code does not check any of that.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

struct UiRect;

class Selectable : public Component {
public:
    bool interactable() const { return m_interactable; }
    void setInteractable(bool on) { m_interactable = on; }

    // A press and release over the element.
    virtual void onPointerClick() {}
    // The pointer went down on the element, or moved while held after going
    // down on it; `rect` is the element's rectangle in canvas pixels.
    // Returns true when the element consumes drags (a scroll bar's handle),
    // which keeps a surrounding scroll view from scrolling.
    virtual bool onPointerDrag(Vec2 canvasPoint, const UiRect& rect) { return false; }

private:
    bool m_interactable = true;
};

}  // namespace hv
