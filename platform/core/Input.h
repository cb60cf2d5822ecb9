#pragma once
// Input of one frame: keys and gamepad buttons held and pressed, the left
// stick, the pointer (mouse or touch) in canvas coordinates and the device
// back key. Filled by the windowed backend from SDL events, or by the
// scenario runner.
//
// A reader that acts on a press may consume it: later readers in the same
// frame then see no press (the key still counts as held). The interface
// does this in the input step, so that Escape closing a dialog does not
// also reach the game's own back-key handling.
#include <array>
#include <optional>
#include <string_view>

#include "platform/core/Math.h"

namespace hv {

enum class Key { Back, Up, Down, Left, Right, W, A, S, D, Space, H, C, P, Enter, F11, Count };
enum class PadButton { A, B, X, Y, Start, Back, DpadUp, DpadDown, DpadLeft, DpadRight, Count };

// The device that gave the latest press (or stick push, or pointer press).
enum class InputDevice { None, Keyboard, Pad, Pointer };

// The four directions the interface moves its focus in.
enum class NavDirection { Up, Down, Left, Right };

class Input {
public:
    bool key(Key k) const { return m_keys.held[idx(k)]; }
    bool keyDown(Key k) const { return m_keys.down[idx(k)]; }
    bool keyUp(Key k) const { return m_keys.up[idx(k)]; }
    bool pad(PadButton b) const { return m_pad.held[idx(b)]; }
    bool padDown(PadButton b) const { return m_pad.down[idx(b)]; }
    bool padUp(PadButton b) const { return m_pad.up[idx(b)]; }
    // The left stick, each axis -1..1, y down (as SDL reports it).
    Vec2 padStick() const { return m_stick; }

    // The device back key went down this frame: Escape on a desktop, the
    // gamepad's B or Back button.
    bool backPressed() const {
        return keyDown(Key::Back) || padDown(PadButton::B) || padDown(PadButton::Back);
    }
    // Enter, Space or the gamepad's A went down: press what has the focus.
    bool submitPressed() const { return keyDown(Key::Enter) || keyDown(Key::Space) || padDown(PadButton::A); }
    // A direction key (arrow or d-pad) is held.
    bool navHeld(NavDirection d) const;
    InputDevice lastDevice() const { return m_lastDevice; }

    // The window lost the keyboard focus this frame (another window came to
    // the front, or it was minimised).
    bool focusLost() const { return m_focusLost; }
    bool hasFocus() const { return m_hasFocus; }

    Vec2 pointer() const { return m_pointer; }
    bool pointerHeld() const { return m_pointerHeld; }
    bool pointerPressed() const { return m_pointerPressed; }
    bool pointerReleased() const { return m_pointerReleased; }

    // Hides this frame's press from the readers after this one.
    void consume(Key k) { m_keys.down[idx(k)] = false; }
    void consume(PadButton b) { m_pad.down[idx(b)] = false; }
    void consumeBack();
    void consumeSubmit();

    // --- Writers: backends and the scenario runner --------------------------
    void beginFrame();  // clears the per-frame edges
    void setKey(Key k, bool down);
    void setPadButton(PadButton b, bool down);
    void setPadStick(Vec2 stick);
    // Down for exactly the coming frame (called between frames): pressed
    // through that frame, released at the start of the next.
    void tapKey(Key k);
    void tapPad(PadButton b);
    void setPointer(Vec2 canvasPos, bool held);
    void setFocus(bool focused);

    // The names scripts use: "escape" (also "back"), "enter", "space",
    // "up", "down", "left", "right", "w", "a", "s", "d", "h", "c", "p",
    // "f11"; and "a", "b", "x", "y", "start", "back", "dpad-up",
    // "dpad-down", "dpad-left", "dpad-right" for the pad.
    static std::optional<Key> keyNamed(std::string_view name);
    static std::optional<PadButton> padButtonNamed(std::string_view name);

private:
    template <class E>
    static std::size_t idx(E e) {
        return static_cast<std::size_t>(e);
    }
    enum class Tap : unsigned char { None, Fresh, Release };
    template <std::size_t N>
    struct Buttons {
        std::array<bool, N> held{}, down{}, up{};
        std::array<Tap, N> taps{};
        void beginFrame();
        // Returns whether this made a press.
        bool set(std::size_t i, bool on);
        void tapFor(std::size_t i);
    };
    Buttons<static_cast<std::size_t>(Key::Count)> m_keys;
    Buttons<static_cast<std::size_t>(PadButton::Count)> m_pad;
    Vec2 m_stick;
    Vec2 m_pointer;
    bool m_pointerHeld = false, m_pointerPressed = false, m_pointerReleased = false;
    bool m_hasFocus = true, m_focusLost = false;
    InputDevice m_lastDevice = InputDevice::None;
};

}  // namespace hv
