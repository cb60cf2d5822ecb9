#pragma once
// Feeds the pointer of hv::Input to the scene's user interface, once per
// frame in its update (so it keeps working while game time is stopped). Put
// one in each scene that has clickable canvases; only the first enabled one
// found acts when there are several.
//   - pointer down: the element under the pointer (UiEvents::raycast) is
//     pressed; a scroll bar starts following the pointer;
//   - held: a scroll bar keeps following; otherwise, once the pointer has
//     moved kDragThreshold pixels, the scroll view under the press point
//     scrolls with it and the press no longer counts as a click;
//   - pointer up: a click goes to the pressed element if the pointer is
//     still over it (a press and release within one frame is a click too).
// Holds no pointer into the scene across frames that it dereferences without
// finding the element again first.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class Selectable;
class ScrollRect;

class EventSystem : public ComponentOf<EventSystem> {
public:
    static constexpr const char* kTypeName = "EventSystem";
    static constexpr float kDragThreshold = 10;  // canvas pixels

    void update() override;
    void onDisable() override { cancel(); }

    // The element being held down, for a backend that tints pressed buttons;
    // compare, do not dereference.
    const Selectable* pressed() const { return m_pressed; }
    bool dragging() const { return m_dragging; }

private:
    void press(Vec2 p);
    void hold(Vec2 p);
    void release(Vec2 p);
    void cancel();
    bool isPrimary() const;

    Selectable* m_pressed = nullptr;
    ScrollRect* m_scroll = nullptr;
    bool m_draggingHandle = false;  // the pressed element consumes drags
    bool m_dragging = false;        // the press became a scroll
    Vec2 m_pressPoint, m_lastPoint;
};

}  // namespace hv
