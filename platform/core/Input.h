#pragma once
// Input of one frame: keys held and pressed, the pointer (mouse or touch) in
// canvas coordinates (1280 x 720 reference) and the device back key. Filled
// by the windowed backend from SDL events, or by the scenario runner.
#include <array>

#include "platform/core/Math.h"

namespace hv {

enum class Key { Back, Up, Down, Left, Right, W, A, S, D, Space, H, C, P, Enter, Count };

class Input {
public:
    bool key(Key k) const { return m_held[idx(k)]; }
    bool keyDown(Key k) const { return m_down[idx(k)]; }
    bool keyUp(Key k) const { return m_up[idx(k)]; }
    // The device back key (Escape on a desktop) went down this frame.
    bool backPressed() const { return keyDown(Key::Back); }

    Vec2 pointer() const { return m_pointer; }
    bool pointerHeld() const { return m_pointerHeld; }
    bool pointerPressed() const { return m_pointerPressed; }
    bool pointerReleased() const { return m_pointerReleased; }

    // --- Writers: backends and the scenario runner --------------------------
    void beginFrame();  // clears the per-frame edges
    void setKey(Key k, bool down);
    // Down for exactly the coming frame (called between frames): pressed
    // through that frame, released at the start of the next.
    void tapKey(Key k);
    void setPointer(Vec2 canvasPos, bool held);

private:
    static std::size_t idx(Key k) { return static_cast<std::size_t>(k); }
    static constexpr std::size_t kKeys = static_cast<std::size_t>(Key::Count);
    enum class Tap : unsigned char { None, Fresh, Release };
    std::array<bool, kKeys> m_held{}, m_down{}, m_up{};
    std::array<Tap, kKeys> m_tap{};
    Vec2 m_pointer;
    bool m_pointerHeld = false, m_pointerPressed = false, m_pointerReleased = false;
};

}  // namespace hv
