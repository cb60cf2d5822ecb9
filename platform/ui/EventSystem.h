#pragma once
// Routes hv::Input to the scene's user interface, once per frame in the
// frame's input step (before any component's update, and also while game
// time is stopped). Put one in each scene that has clickable canvases; only
// the first enabled one found acts when there are several.
//
// Pointer:
//   - pointer down: the element under the pointer (UiEvents::raycast) is
//     pressed; a scroll bar starts following the pointer;
//   - held: a scroll bar keeps following; otherwise, once the pointer has
//     moved kDragThreshold pixels, the scroll view under the press point
//     scrolls with it and the press no longer counts as a click;
//   - pointer up: a click goes to the pressed element if the pointer is
//     still over it (a press and release within one frame is a click too).
// Keys and gamepad (see UiPanel): the focus lives among the usable buttons
// and toggles of the topmost shown panel. The arrow keys, the d-pad and the
// left stick move it to the nearest control in that direction on screen
// (held, they repeat); Enter, Space and pad A press the focused control;
// the back key presses the panel's cancel control. What the interface takes
// is consumed, so the game's own key reading does not see it. A pointer
// moving over a control moves the focus there. A scroll view scrolls to
// show a control that gets the focus. With no panel shown there is no
// focus and the keys pass on (they drive the truck).
// F11 (the desktop input reads Alt+Enter as F11) toggles fullscreen, a
// display setting kept in the store (Screen), whatever is shown.
// Holds no pointer into the scene across frames that it dereferences without
// finding the element again first.
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Input.h"
#include "platform/core/Math.h"
#include "platform/ui/UiElement.h"

namespace hv {

class Selectable;
class ScrollRect;
class UiPanel;

class EventSystem : public ComponentOf<EventSystem> {
public:
    static constexpr const char* kTypeName = "EventSystem";
    static constexpr float kDragThreshold = 10;  // canvas pixels
    // A held direction moves again after kRepeatDelay, then every
    // kRepeatInterval (unscaled seconds).
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatInterval = 0.12f;
    // How long a control pressed by a key shows as pressed.
    static constexpr float kKeyPressShow = 0.12f;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // One frame of input; the scene's routing system calls it for the
    // primary event system in the input step.
    void route(Input& input);

    // The element being held down (or just pressed by a key), for a
    // backend that tints pressed buttons; compare, do not dereference.
    const Selectable* pressed() const;
    bool dragging() const { return m_dragging; }
    // The control holding the keyboard and gamepad focus, or nullptr;
    // compare, do not dereference.
    const Selectable* focused() const { return m_focus; }

    // The usable buttons and toggles of `panel`, in draw order: active,
    // enabled, interactable and not shut off by a group or canvas.
    static std::vector<Selectable*> focusable(const std::vector<UiElement>& drawOrder,
                                              std::size_t panelIndex);
    // Where the focus goes from `from` in direction `d` among `controls`:
    // the nearest control ahead, with those in line (overlapping across
    // the direction) preferred; nullptr when nothing lies that way.
    static Selectable* neighbour(const std::vector<Selectable*>& controls, const Selectable& from,
                                 NavDirection d);

    void reflect(Reflector& r) override;

private:
    void press(Vec2 p);
    void hold(Vec2 p);
    void release(Vec2 p);
    void cancel();
    void routePointer(const Input& in);
    void routeKeys(Input& in);
    // Finds the top panel and its controls afresh and keeps the focus there.
    void settle();
    // Keeps the focus on a control of the top panel; `controls` its list.
    void settleFocus(const std::vector<UiElement>& elements, UiPanel* panel,
                     const std::vector<Selectable*>& controls);
    void moveFocus(Selectable* to);
    std::optional<NavDirection> directionPressed(const Input& in);
    void scrollIntoView(const Selectable& s);
    void pressByKey(Selectable& s);

    Selectable* m_pressed = nullptr;
    ScrollRect* m_scroll = nullptr;
    bool m_draggingHandle = false;  // the pressed element consumes drags
    bool m_dragging = false;        // the press became a scroll
    Vec2 m_pressPoint, m_lastPoint;

    Selectable* m_focus = nullptr;
    UiPanel* m_top = nullptr;             // this frame's top panel, from settle()
    std::vector<Selectable*> m_controls;  // its focusable controls
    const UiPanel* m_panel = nullptr;     // the panel that holds the focus
    Vec2 m_focusCentre;                   // where the focus last was, canvas pixels
    struct Remembered {
        const UiPanel* panel;
        Selectable* focus;
    };
    std::vector<Remembered> m_underneath;  // panels covered by a dialog, with their focus
    std::optional<NavDirection> m_repeatDir;
    std::optional<NavDirection> m_stickDir;
    double m_nextRepeat = 0;
    std::optional<Vec2> m_lastPointer;
    const Selectable* m_keyPressed = nullptr;
    double m_keyPressedUntil = 0;
};

}  // namespace hv
