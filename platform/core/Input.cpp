/*
 * Turns raw key, pad, stick, pointer and focus reports into held state and one-frame edges for
 * readers. The setters compare a report with the stored state to find presses and releases, and
 * note which device was used last. Edges stay set until the next beginFrame(), which clears them
 * and moves pending taps one stage on. Two tables at the end map script names to keys and pad
 * buttons.
 */
#include "platform/core/Input.h"

#include <cmath>

namespace hv {

namespace {
// A stick pushed this far counts as the pad being used.
constexpr float kStickActive = 0.5f;
}  // namespace

template <std::size_t N>
void Input::Buttons<N>::beginFrame() {
    for (std::size_t i = 0; i < N; ++i) {
        // A tap made between frames stays down through the coming frame and
        // is released at the start of the one after.
        if (taps[i] == Tap::Fresh) {
            // The press is raised again because the plain path below would clear what tapFor() set
            // before the frame began. After a tap, the first frame sees down and held, the second
            // sees only up, and the third sees nothing.
            taps[i] = Tap::Release;
            down[i] = true;
            up[i] = false;
            continue;
        }
        if (taps[i] == Tap::Release) {
            taps[i] = Tap::None;
            held[i] = false;
            down[i] = false;
            up[i] = true;
            continue;
        }
        down[i] = up[i] = false;
    }
}

template <std::size_t N>
bool Input::Buttons<N>::set(std::size_t i, bool on) {
    // Repeated reports of a held key make no second press. Edges are raised here but not cleared,
    // so a press and release between two beginFrame() calls leave both down and up set, with held
    // false.
    bool pressed = on && !held[i];
    if (pressed) down[i] = true;
    if (!on && held[i]) up[i] = true;
    held[i] = on;
    return pressed;
}

template <std::size_t N>
void Input::Buttons<N>::tapFor(std::size_t i) {
    set(i, true);
    // Marked even if the button was already held: it then still gives a press in the coming frame
    // and is let go after it.
    taps[i] = Tap::Fresh;
}

void Input::beginFrame() {
    m_keys.beginFrame();
    m_pad.beginFrame();
    m_pointerPressed = m_pointerReleased = false;
    m_focusLost = false;
}

bool Input::navHeld(NavDirection d) const {
    switch (d) {
        case NavDirection::Up: return key(Key::Up) || pad(PadButton::DpadUp);
        case NavDirection::Down: return key(Key::Down) || pad(PadButton::DpadDown);
        case NavDirection::Left: return key(Key::Left) || pad(PadButton::DpadLeft);
        case NavDirection::Right: return key(Key::Right) || pad(PadButton::DpadRight);
    }
    return false;
}

void Input::consumeBack() {
    consume(Key::Back);
    consume(PadButton::B);
    consume(PadButton::Back);
}

void Input::consumeSubmit() {
    consume(Key::Enter);
    consume(Key::Space);
    consume(PadButton::A);
}

void Input::setKey(Key k, bool down) {
    if (m_keys.set(idx(k), down)) m_lastDevice = InputDevice::Keyboard;
}

void Input::setPadButton(PadButton b, bool down) {
    if (m_pad.set(idx(b), down)) m_lastDevice = InputDevice::Pad;
}

void Input::setPadStick(Vec2 stick) {
    // One NaN or infinite axis centres the whole stick, so readers never get a non-finite value.
    if (!std::isfinite(stick.x) || !std::isfinite(stick.y)) stick = {};
    m_stick = stick;
    if (std::abs(stick.x) > kStickActive || std::abs(stick.y) > kStickActive) m_lastDevice = InputDevice::Pad;
}

void Input::tapKey(Key k) {
    // This call records the device: the set() inside tapFor() then finds the key already held, and
    // its result is dropped.
    setKey(k, true);
    m_keys.tapFor(idx(k));
}

void Input::tapPad(PadButton b) {
    setPadButton(b, true);
    m_pad.tapFor(idx(b));
}

void Input::setPointer(Vec2 canvasPos, bool held) {
    // The position follows every report, but movement without a press does not make the pointer
    // the last device.
    m_pointer = canvasPos;
    if (held && !m_pointerHeld) {
        m_pointerPressed = true;
        m_lastDevice = InputDevice::Pointer;
    }
    if (!held && m_pointerHeld) m_pointerReleased = true;
    m_pointerHeld = held;
}

void Input::setFocus(bool focused) {
    // Only the change from focused to unfocused counts, and regaining focus within the same frame
    // does not cancel it.
    if (!focused && m_hasFocus) m_focusLost = true;
    m_hasFocus = focused;
}

std::optional<Key> Input::keyNamed(std::string_view name) {
    struct Named {
        std::string_view name;
        Key key;
    };
    static constexpr Named kNames[] = {
        {"escape", Key::Back}, {"back", Key::Back}, {"enter", Key::Enter}, {"return", Key::Enter},
        {"space", Key::Space}, {"up", Key::Up},     {"down", Key::Down},   {"left", Key::Left},
        {"right", Key::Right}, {"w", Key::W},       {"a", Key::A},         {"s", Key::S},
        {"d", Key::D},         {"h", Key::H},       {"c", Key::C},         {"p", Key::P},
        {"f11", Key::F11},
    };
    for (const Named& n : kNames)
        if (n.name == name) return n.key;
    return std::nullopt;
}

std::optional<PadButton> Input::padButtonNamed(std::string_view name) {
    struct Named {
        std::string_view name;
        PadButton button;
    };
    static constexpr Named kNames[] = {
        {"a", PadButton::A},
        {"b", PadButton::B},
        {"x", PadButton::X},
        {"y", PadButton::Y},
        {"start", PadButton::Start},
        {"back", PadButton::Back},
        {"dpad-up", PadButton::DpadUp},
        {"dpad-down", PadButton::DpadDown},
        {"dpad-left", PadButton::DpadLeft},
        {"dpad-right", PadButton::DpadRight},
    };
    for (const Named& n : kNames)
        if (n.name == name) return n.button;
    return std::nullopt;
}

}  // namespace hv
