#pragma once
// The player's hands, from SDL events, into the engine's input: keyboard
// (arrows or WASD, space, H horn, C, P, Enter, F11; Escape and the Android
// back key are the device back key; Alt+Enter counts as F11), the mouse or a
// touch screen as the pointer in canvas coordinates, and one game
// controller (its buttons and left stick into hv::Input; stick and triggers
// also drive through GamepadDrivingInput, and its motion sensor, if any,
// gives the tilt). The window losing the keyboard focus or being minimised
// is told to hv::Input. A window close asks the application to quit. Main
// thread only.
#include <functional>

#include "platform/core/Math.h"

union SDL_Event;
typedef struct _SDL_GameController SDL_GameController;

namespace hv {

class Input;

class SdlInput {
public:
    // Returns true when the overlay above the game (an ad on screen) takes
    // this pointer press, at a display point; it then never reaches the game.
    using PointerCapture = std::function<bool(Vec2 displayPoint)>;

    SdlInput();
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Drains SDL's queue into `input`. `display` is the window's size in
    // pointer pixels; `resized` is called with the new size.
    void poll(Input& input, Vec2 display, const PointerCapture& capture,
              const std::function<void(Vec2)>& resized);

private:
    void handle(const SDL_Event& e, Input& input, Vec2 display, const PointerCapture& capture,
                const std::function<void(Vec2)>& resized);
    void updatePad(Input& input);

    SDL_GameController* m_pad = nullptr;
    int m_padId = -1;
    bool m_padUp = false;
    bool m_pointerToGame = false;  // the held pointer went down on the game
    bool m_altEnter = false;       // Enter went down with Alt: its release ends an F11
};

}  // namespace hv
