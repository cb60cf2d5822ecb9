#include "platform/core/Input.h"

namespace hv {

void Input::beginFrame() {
    for (std::size_t i = 0; i < kKeys; ++i) {
        // A tap made between frames stays down through the coming frame and
        // is released at the start of the one after.
        if (m_tap[i] == Tap::Fresh) {
            m_tap[i] = Tap::Release;
            m_down[i] = true;
            m_up[i] = false;
            continue;
        }
        if (m_tap[i] == Tap::Release) {
            m_tap[i] = Tap::None;
            m_held[i] = false;
            m_down[i] = false;
            m_up[i] = true;
            continue;
        }
        m_down[i] = m_up[i] = false;
    }
    m_pointerPressed = m_pointerReleased = false;
}

void Input::setKey(Key k, bool down) {
    auto i = idx(k);
    if (down && !m_held[i]) m_down[i] = true;
    if (!down && m_held[i]) m_up[i] = true;
    m_held[i] = down;
}

void Input::tapKey(Key k) {
    setKey(k, true);
    m_tap[idx(k)] = Tap::Fresh;
}

void Input::setPointer(Vec2 canvasPos, bool held) {
    m_pointer = canvasPos;
    if (held && !m_pointerHeld) m_pointerPressed = true;
    if (!held && m_pointerHeld) m_pointerReleased = true;
    m_pointerHeld = held;
}

}  // namespace hv
