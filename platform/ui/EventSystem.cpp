#include "platform/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"

namespace hv {

namespace {
// A component found by address among the scene's live ones; a destroyed or
// deactivated one is not found, so the stale pointer is never followed.
template <class T>
T* stillThere(const Scene& scene, T* wanted) {
    if (!wanted) return nullptr;
    auto all = scene.findObjectsOfType<T>();
    return std::find(all.begin(), all.end(), wanted) != all.end() ? wanted : nullptr;
}

GameObject* objectThere(const Scene& scene, GameObject* wanted) {
    bool found = false;
    if (wanted)
        scene.forEachObject([&](GameObject& o) { found = found || (&o == wanted && !o.isDestroyed()); });
    return found ? wanted : nullptr;
}
}  // namespace

bool EventSystem::isPrimary() const { return scene().findObjectOfType<EventSystem>() == this; }

void EventSystem::update() {
    auto* engine = Engine::currentOrNull();
    if (!engine) return;
    const Input& in = engine->input();
    Vec2 p = in.pointer();
    if (in.pointerPressed()) {
        if (!isPrimary()) return;
        press(p);
    } else if (in.pointerHeld() && (m_pressed || m_scroll)) {
        hold(p);
    }
    if (in.pointerReleased()) release(p);
}

void EventSystem::press(Vec2 p) {
    cancel();
    UiEvents::Hit hit = UiEvents::raycast(scene(), p);
    m_pressed = hit.selectable;
    m_scroll = hit.scrollRect;
    m_pressPoint = m_lastPoint = p;
    if (m_pressed) m_draggingHandle = m_pressed->onPointerDrag(p, UiLayout::rectOf(m_pressed->gameObject()));
}

void EventSystem::hold(Vec2 p) {
    m_pressed = stillThere(scene(), m_pressed);
    m_scroll = stillThere(scene(), m_scroll);
    if (m_draggingHandle) {
        if (m_pressed && m_pressed->interactable())
            m_pressed->onPointerDrag(p, UiLayout::rectOf(m_pressed->gameObject()));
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
    cancel();
    if (clickable && UiEvents::hitTest(scene(), p) == pressed) pressed->onPointerClick();
}

void EventSystem::cancel() {
    m_pressed = nullptr;
    m_scroll = nullptr;
    m_dragging = m_draggingHandle = false;
}

}  // namespace hv
