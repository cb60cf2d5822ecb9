/*
 * Turns each frame's input into presses, drags, scrolls, clicks and focus moves. UiRouting calls
 * route() on one enabled event system, which handles the pointer before the keys. A pointer press
 * is remembered by press(), followed by hold() and resolved by release(). For keys, settle() lists
 * the top panel's controls and places the focus, then routeKeys() moves or presses it and settles
 * again after a press. Pointers kept from earlier frames are only compared by address until a
 * search of the scene or of the current controls finds them again.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPanel.h"

namespace hv {

namespace {

// Calls the primary event system in the scene's input step. The enabled
// ones are kept as they come and go; with more than one the scene is
// searched for the first.
class UiRouting : public SceneSystem {
public:
    std::vector<EventSystem*> enabled;

    void inputStep(Scene& scene, Input& input) override {
        // The usual case of a single event system skips the scene search.
        if (enabled.size() == 1) return enabled.front()->route(input);
        for (EventSystem* es : scene.findObjectsOfType<EventSystem>())
            if (es->isActiveAndEnabled()) return es->route(input);
    }
};

// A component found by address among the scene's live ones; a destroyed or
// deactivated one is not found, so the stale pointer is never followed.
template <class T>
T* stillThere(const Scene& scene, T* wanted) {
    if (!wanted) return nullptr;
    auto all = scene.findObjectsOfType<T>();
    return std::find(all.begin(), all.end(), wanted) != all.end() ? wanted : nullptr;
}

// Walks every object of the scene and compares addresses, so `wanted` itself is not read unless a
// live object matches it.
GameObject* objectThere(const Scene& scene, GameObject* wanted) {
    bool found = false;
    if (wanted)
        scene.forEachObject([&](GameObject& o) { found = found || (&o == wanted && !o.isDestroyed()); });
    return found ? wanted : nullptr;
}

// Strict: an object does not count as its own ancestor, so callers that want the root included
// test for it separately.
bool isAncestor(const GameObject& ancestor, const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (p == &ancestor) return true;
    return false;
}

// The control on `object` among `controls`, found by address.
Selectable* controlOn(const std::vector<Selectable*>& controls, const GameObject* object) {
    if (!object) return nullptr;
    for (Selectable* s : controls)
        if (&s->gameObject() == object) return s;
    return nullptr;
}

bool listed(const std::vector<Selectable*>& controls, const Selectable* s) {
    return s && std::find(controls.begin(), controls.end(), s) != controls.end();
}

Vec2 centreOf(const Selectable& s) { return UiLayout::rectOf(s.gameObject()).center(); }

// Reading order: top to bottom, then left to right, rows a few pixels tall.
Selectable* firstInReadingOrder(const std::vector<Selectable*>& controls) {
    Selectable* best = nullptr;
    Vec2 bestAt;
    for (Selectable* s : controls) {
        Vec2 c = centreOf(*s);
        // Centres within 8 pixels vertically share a row: with one at (300, 100) and the next at
        // (100, 106), the second wins because it lies further left.
        if (!best || c.y < bestAt.y - 8 || (std::abs(c.y - bestAt.y) <= 8 && c.x < bestAt.x)) {
            best = s;
            bestAt = c;
        }
    }
    return best;
}

Selectable* nearestTo(const std::vector<Selectable*>& controls, Vec2 at) {
    Selectable* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (Selectable* s : controls) {
        Vec2 d = centreOf(*s) - at;
        float distance = d.x * d.x + d.y * d.y;
        if (distance < bestDistance) {
            best = s;
            bestDistance = distance;
        }
    }
    return best;
}

// Canvas y grows downwards, so Up is negative.
Vec2 unit(NavDirection d) {
    switch (d) {
        case NavDirection::Up: return {0, -1};
        case NavDirection::Down: return {0, 1};
        case NavDirection::Left: return {-1, 0};
        case NavDirection::Right: return {1, 0};
    }
    return {};
}

std::optional<NavDirection> stickDirection(Vec2 stick, std::optional<NavDirection> before) {
    // Pushed past 0.5 to count, back under 0.3 to let go.
    float threshold = before ? 0.3f : 0.5f;
    if (std::max(std::abs(stick.x), std::abs(stick.y)) < threshold) return std::nullopt;
    // An exact diagonal counts as vertical.
    if (std::abs(stick.x) > std::abs(stick.y)) return stick.x < 0 ? NavDirection::Left : NavDirection::Right;
    return stick.y < 0 ? NavDirection::Up : NavDirection::Down;
}

}  // namespace

void EventSystem::onEnable() { scene().system<UiRouting>().enabled.push_back(this); }

void EventSystem::onDisable() {
    cancel();
    if (auto* routing = scene().findSystem<UiRouting>()) std::erase(routing->enabled, this);
}

// Harmless after an earlier onDisable(): cancel() can be repeated, and std::erase does nothing
// when the entry is already gone.
void EventSystem::onDestroy() { onDisable(); }

const Selectable* EventSystem::pressed() const {
    // A pointer press takes precedence; a key press shows only until its time runs out.
    if (m_pressed) return m_pressed;
    return Time::unscaledTimeExact() < m_keyPressedUntil ? m_keyPressed : nullptr;
}

void EventSystem::route(Input& in) {
    // The window's own key, on every screen and over every dialog; the
    // windowed backend follows the stored setting.
    if (in.keyDown(Key::F11)) {
        in.consume(Key::F11);
        Screen::setFullscreen(!Screen::fullscreen());
    }
    routePointer(in);
    routeKeys(in);
}

void EventSystem::routePointer(const Input& in) {
    Vec2 p = in.pointer();
    if (in.pointerPressed())
        press(p);
    else if (in.pointerHeld() && (m_pressed || m_scroll))
        hold(p);
    // Not an else branch, so a press and release reported in the same frame both run, in that
    // order.
    if (in.pointerReleased()) release(p);
}

void EventSystem::press(Vec2 p) {
    // Drops whatever an earlier press left behind if its release never came.
    cancel();
    UiEvents::Hit hit = UiEvents::raycast(scene(), p);
    m_pressed = hit.selectable;
    m_scroll = hit.scrollRect;
    m_pressPoint = m_lastPoint = p;
    // The control decides here, from its answer to the first drag, whether it follows the pointer
    // for the rest of the press.
    if (m_pressed) m_draggingHandle = m_pressed->onPointerDrag(p, UiLayout::rectOf(m_pressed->gameObject()));
}

void EventSystem::hold(Vec2 p) {
    // Either may have been destroyed since the last frame, so both are looked up again before use.
    m_pressed = stillThere(scene(), m_pressed);
    m_scroll = stillThere(scene(), m_scroll);
    if (m_draggingHandle) {
        if (m_pressed && m_pressed->interactable())
            m_pressed->onPointerDrag(p, UiLayout::rectOf(m_pressed->gameObject()));
        // A handle drag returns here, so it never turns into a scroll of the view around it.
        m_lastPoint = p;
        return;
    }
    if (!m_dragging && m_scroll) {
        Vec2 moved = p - m_pressPoint;
        if (std::hypot(moved.x, moved.y) >= kDragThreshold) {
            // Scroll from the press point, so the content stays under the finger.
            m_dragging = true;
            m_lastPoint = m_pressPoint;
        }
    }
    if (m_dragging && m_scroll && m_scroll->isActiveAndEnabled()) {
        GameObject* content = objectThere(scene(), m_scroll->content());
        // The content's parent serves as the viewport, and its size goes to dragBy() along with
        // the content's.
        if (content && content->parent()) {
            UiRect c = UiLayout::rectOf(*content);
            UiRect v = UiLayout::rectOf(*content->parent());
            m_scroll->dragBy(p - m_lastPoint, {c.width, c.height}, {v.width, v.height});
        }
    }
    m_lastPoint = p;
}

void EventSystem::release(Vec2 p) {
    Selectable* pressed = stillThere(scene(), m_pressed);
    bool clickable = pressed && !m_dragging && !m_draggingHandle;
    // The press state is cleared before the click runs, since a listener may destroy the button or
    // change the scene. `pressed` and `clickable` hold what is still needed.
    cancel();
    // Letting go over anything other than the pressed control gives no click.
    if (clickable && UiEvents::hitTest(scene(), p) == pressed) pressed->onPointerClick();
}

void EventSystem::cancel() {
    m_pressed = nullptr;
    m_scroll = nullptr;
    m_dragging = m_draggingHandle = false;
}

// --- Focus ------------------------------------------------------------------

std::vector<Selectable*> EventSystem::focusable(const std::vector<UiElement>& elements,
                                                std::size_t panelIndex) {
    std::vector<Selectable*> out;
    if (panelIndex >= elements.size()) return out;
    const GameObject& panel = *elements[panelIndex].object;
    // A subtree is contiguous in the draw order, right after its root.
    for (std::size_t i = panelIndex; i < elements.size(); ++i) {
        const UiElement& e = elements[i];
        if (i > panelIndex && !isAncestor(panel, *e.object)) break;
        Selectable* s = e.object->getComponent<Button>();
        if (!s) s = e.object->getComponent<Toggle>();
        // The element's own flags cover the control; those in `e` cover the groups and canvases
        // around it.
        if (s && s->enabled() && s->interactable() && e.interactable && e.blocksRaycasts && e.alpha > 0)
            out.push_back(s);
    }
    return out;
}

Selectable* EventSystem::neighbour(const std::vector<Selectable*>& controls, const Selectable& from,
                                   NavDirection d) {
    const UiRect f = UiLayout::rectOf(from.gameObject());
    const Vec2 dir = unit(d);
    const bool horizontal = dir.x != 0;
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Selectable* s : controls) {
        if (s == &from) continue;
        UiRect r = UiLayout::rectOf(s->gameObject());
        Vec2 gap = r.center() - f.center();
        float along = gap.x * dir.x + gap.y * dir.y;
        // Controls level with or behind `from` are skipped; the centre must lie at least one pixel
        // ahead.
        if (along < 1) continue;
        float across = horizontal ? std::abs(gap.y) : std::abs(gap.x);
        // In line: the two overlap across the direction (a row for left and
        // right, a column for up and down).
        bool inLine = horizontal ? r.y < f.y + f.height && f.y < r.y + r.height
                                 : r.x < f.x + f.width && f.x < r.x + r.width;
        // Lower is better. Going right, a control 100 ahead and 20 off but in line scores 110; one
        // 60 ahead and 30 off, out of line, scores 120 and loses although it is closer.
        float score = along + across * (inLine ? 0.5f : 2.f);
        if (score < bestScore) {
            best = s;
            bestScore = score;
        }
    }
    return best;
}

void EventSystem::settleFocus(const std::vector<UiElement>& elements, UiPanel* panel,
                              const std::vector<Selectable*>& controls) {
    // Compares addresses only, so `p` may point to a panel that no longer exists.
    auto shown = [&](const UiPanel* p) {
        return std::any_of(elements.begin(), elements.end(), [p](const UiElement& e) {
            auto* q = e.object->getComponent<UiPanel>();
            return q == p && q->enabled() && e.alpha > 0;
        });
    };
    auto forget = [&] {
        std::erase_if(m_underneath, [&](const Remembered& r) { return r.panel == panel || !shown(r.panel); });
    };
    if (panel != m_panel) {
        // A dialog over the panel that had the focus: come back there later.
        if (m_panel && m_focus && shown(m_panel)) m_underneath.push_back({m_panel, m_focus});
        Selectable* restored = nullptr;
        for (const Remembered& r : m_underneath)
            if (r.panel == panel && listed(controls, r.focus)) restored = r.focus;
        // Must follow the lookup above, because it removes the entry of the panel that has just
        // come back, as well as those of panels no longer shown.
        forget();
        m_panel = panel;
        m_focus = nullptr;
        if (!panel) return;
        Selectable* main = controlOn(controls, panel->mainAction);
        // Preference order: the focus held before a dialog covered the panel, then the panel's
        // main action, then the first control in reading order.
        moveFocus(restored ? restored : main ? main : firstInReadingOrder(controls));
        return;
    }
    forget();
    // The focused control went (hidden, locked): the one nearest to where
    // it was, so that a switch swapping two buttons keeps the focus there.
    if (m_focus && !listed(controls, m_focus)) m_focus = nullptr;
    if (!m_focus && !controls.empty()) moveFocus(nearestTo(controls, m_focusCentre));
    // Refreshed each time, as scrolling or layout can move the control, and this point picks its
    // successor if it disappears.
    if (m_focus) m_focusCentre = centreOf(*m_focus);
}

void EventSystem::moveFocus(Selectable* to) {
    m_focus = to;
    if (!to) return;
    m_focusCentre = centreOf(*to);
    scrollIntoView(*to);
}

void EventSystem::scrollIntoView(const Selectable& s) {
    // Goes on past the first match, so nested scroll views each get their turn; rectangles are
    // read again at every level, after inner views have moved.
    for (GameObject* p = s.gameObject().parent(); p; p = p->parent()) {
        auto* view = p->getComponent<ScrollRect>();
        GameObject* content = view && view->isActiveAndEnabled() ? view->content() : nullptr;
        if (!content || !(content == &s.gameObject() || isAncestor(*content, s.gameObject()))) continue;
        UiRect v = UiLayout::rectOf(*p), c = UiLayout::rectOf(*content), r = UiLayout::rectOf(s.gameObject());
        Vec2 move;
        // The shift is that of the content: in a view spanning y 100 to 300, a control spanning
        // 280 to 330 gives -30. A control too large for the view is aligned by its top or left
        // edge if that is cut off.
        if (r.y < v.y)
            move.y = v.y - r.y;
        else if (r.y + r.height > v.y + v.height)
            move.y = (v.y + v.height) - (r.y + r.height);
        if (r.x < v.x)
            move.x = v.x - r.x;
        else if (r.x + r.width > v.x + v.width)
            move.x = (v.x + v.width) - (r.x + r.width);
        if (move.x != 0 || move.y != 0) view->dragBy(move, {c.width, c.height}, {v.width, v.height});
    }
}

std::optional<NavDirection> EventSystem::directionPressed(const Input& in) {
    constexpr NavDirection kAll[] = {NavDirection::Up, NavDirection::Down, NavDirection::Left,
                                     NavDirection::Right};
    constexpr Key kKeys[] = {Key::Up, Key::Down, Key::Left, Key::Right};
    constexpr PadButton kPad[] = {PadButton::DpadUp, PadButton::DpadDown, PadButton::DpadLeft,
                                  PadButton::DpadRight};
    const double now = Time::unscaledTimeExact();
    std::optional<NavDirection> stick = stickDirection(in.padStick(), m_stickDir);
    // A stick counts as pressed only on the frame its direction changes; holding it is left to the
    // repeat below.
    bool stickPushed = stick && stick != m_stickDir;
    m_stickDir = stick;
    for (int i = 0; i < 4; ++i)
        if (in.keyDown(kKeys[i]) || in.padDown(kPad[i]) || (stickPushed && *stick == kAll[i])) {
            m_repeatDir = kAll[i];
            m_nextRepeat = now + kRepeatDelay;
            return kAll[i];
        }
    if (m_repeatDir && (in.navHeld(*m_repeatDir) || m_stickDir == m_repeatDir)) {
        // Pressed at 10.0 s, a direction repeats at about 10.4 and 10.52. The small tolerance
        // keeps rounding from delaying a repeat by a frame.
        if (now + 1e-6 < m_nextRepeat) return std::nullopt;
        // Counted from now, so a slow frame yields one move and not a burst.
        m_nextRepeat = now + kRepeatInterval;
        return m_repeatDir;
    }
    m_repeatDir.reset();
    return std::nullopt;
}

void EventSystem::pressByKey(Selectable& s) {
    // Recorded before the click, since a listener may destroy the control; afterwards the pointer
    // serves for comparison only.
    m_keyPressed = &s;
    m_keyPressedUntil = Time::unscaledTimeExact() + kKeyPressShow;
    s.onPointerClick();
}

void EventSystem::settle() {
    // With no panel shown nothing takes the focus, and the interface need
    // not be laid out to know it.
    std::vector<UiElement> elements;
    if (UiEvents::anyPanelShown(scene())) elements = UiLayout::drawOrder(scene());
    std::size_t index = 0;
    m_top = UiEvents::topPanel(elements, &index);
    m_controls = m_top ? focusable(elements, index) : std::vector<Selectable*>{};
    settleFocus(elements, m_top, m_controls);
}

void EventSystem::routeKeys(Input& in) {
    settle();
    UiPanel* panel = m_top;
    // A reference to the member, which the settle() after a press rebuilds; do not use it past
    // that point.
    const std::vector<Selectable*>& controls = m_controls;

    // The pointer moving onto a control takes the focus with it.
    Vec2 p = in.pointer();
    // Only real movement counts, so a resting pointer does not pull the focus back from the keys.
    // The first frame has no earlier position and moves nothing.
    if (m_lastPointer && (p.x != m_lastPointer->x || p.y != m_lastPointer->y) && panel)
        if (Selectable* hover = UiEvents::hitTest(scene(), p); listed(controls, hover)) moveFocus(hover);
    m_lastPointer = p;

    // Runs even with no panel, so the stick and repeat state stay current and a direction already
    // held does not look newly pushed when a panel opens.
    std::optional<NavDirection> dir = directionPressed(in);
    if (!panel) return;
    if (dir && m_focus)
        if (Selectable* next = neighbour(controls, *m_focus, *dir)) moveFocus(next);
    Selectable* pressed = nullptr;
    if (in.submitPressed() && m_focus) {
        in.consumeSubmit();
        pressed = m_focus;
    } else if (in.backPressed()) {
        pressed = controlOn(controls, panel->cancelAction);
        // Consumed only when the panel has a usable cancel control; otherwise the back key passes
        // on.
        if (pressed) in.consumeBack();
    }
    if (!pressed) return;
    pressByKey(*pressed);
    // What the press opened or closed has the focus at once.
    settle();
}

void EventSystem::reflect(Reflector& r) {
    r.field("focus", [this] {
        // Looked up again, because reflection may read the field after the control has gone.
        Selectable* f = stillThere(scene(), m_focus);
        return FieldValue{f ? f->gameObject().path() : std::string()};
    });
}

}  // namespace hv
