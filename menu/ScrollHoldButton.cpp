/*
 * Turns repeated drag calls into one press, and a click, a lifted pointer or a disable into one
 * release, with m_held as the shared state.
 */
#include "menu/ScrollHoldButton.h"

#include "platform/core/Engine.h"
#include "platform/ui/UiRect.h"

bool ScrollHoldButton::onPointerDrag(hv::Vec2, const hv::UiRect&) {
    if (!m_held) {
        m_held = true;
        if (onPress) onPress();
    }
    return false;
}

void ScrollHoldButton::update() {
    if (m_held && !hv::Engine::current().input().pointerHeld()) release();
}

void ScrollHoldButton::release() {
    if (!m_held) return;
    // Cleared before the callback, so an onRelease that disables this button comes back here and
    // stops at the check above.
    m_held = false;
    if (onRelease) onRelease();
}

void ScrollHoldButton::reflect(hv::Reflector& r) {
    r.field("held", m_held);
    r.op("press", [this] { onPointerDrag({}, {}); });
    auto op = r.ops(*this);
    op("release", &ScrollHoldButton::release);
}
