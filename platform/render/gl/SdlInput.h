#pragma once
// The player's hands, from SDL events, into the engine's input: keyboard
// (arrows or WASD, space, H horn, C, P, Enter; Escape and the Android back
// key are the device back key), the mouse or a touch screen as the pointer
// in canvas coordinates, and one game controller (stick and triggers drive
// through GamepadDrivingInput, its motion sensor, if any, gives the tilt; B
// is back, the d-pad the arrow keys). A
// window close asks the application to quit. Main thread only.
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
    void updatePad();

    SDL_GameController* m_pad = nullptr;
    int m_padId = -1;
    bool m_padUp = false;
    bool m_pointerToGame = false;  // the held pointer went down on the game
};

}  // namespace hv
