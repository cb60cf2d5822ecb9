#include "platform/render/gl/SdlInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/ui/UiLayout.h"
#include "platform/vehicle/GamepadDrivingInput.h"

namespace hv {

namespace {

std::optional<Key> keyOf(SDL_Keycode k) {
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_w: return Key::W;
        case SDLK_a: return Key::A;
        case SDLK_s: return Key::S;
        case SDLK_d: return Key::D;
        case SDLK_SPACE: return Key::Space;
        case SDLK_h: return Key::H;
        case SDLK_c: return Key::C;
        case SDLK_p: return Key::P;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_F11: return Key::F11;
        default: return std::nullopt;
    }
}

std::optional<PadButton> padButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return std::nullopt;
    }
}

Vec2 toCanvas(float x, float y, Vec2 display) { return UiLayout::toCanvas({x, y}, display); }

float axis(Sint16 v) { return std::clamp(float(v) / 32767.f, -1.f, 1.f); }

}  // namespace

SdlInput::SdlInput() {
    m_padUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!m_padUp) Log::warning(std::string("SdlInput: no game controller support: ") + SDL_GetError());
}

SdlInput::~SdlInput() {
    if (m_pad) {
        SDL_GameControllerClose(m_pad);
        GamepadDrivingInput::disconnect();
    }
    if (m_padUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlInput::poll(Input& input, Vec2 display, const PointerCapture& capture,
                    const std::function<void(Vec2)>& resized) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e, input, display, capture, resized);
}

void SdlInput::updatePad(Input& input) {
    if (!m_pad) return;
    input.setPadStick({axis(SDL_GameControllerGetAxis(m_pad, SDL_CONTROLLER_AXIS_LEFTX)),
                       axis(SDL_GameControllerGetAxis(m_pad, SDL_CONTROLLER_AXIS_LEFTY))});
    GamepadDrivingInput::setAxes(axis(SDL_GameControllerGetAxis(m_pad, SDL_CONTROLLER_AXIS_LEFTX)),
                                 axis(SDL_GameControllerGetAxis(m_pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT)),
                                 axis(SDL_GameControllerGetAxis(m_pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT)));
    GamepadDrivingInput::setButtons(SDL_GameControllerGetButton(m_pad, SDL_CONTROLLER_BUTTON_A) != 0,
                                    SDL_GameControllerGetButton(m_pad, SDL_CONTROLLER_BUTTON_X) != 0 ||
                                        SDL_GameControllerGetButton(m_pad,
                                                                    SDL_CONTROLLER_BUTTON_LEFTSHOULDER) != 0);
}

void SdlInput::handle(const SDL_Event& e, Input& input, Vec2 display, const PointerCapture& capture,
                      const std::function<void(Vec2)>& resized) {
    switch (e.type) {
        case SDL_QUIT: Application::quit(); break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) Application::quit();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && resized)
                resized({float(e.window.data1), float(e.window.data2)});
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED)
                input.setFocus(false);
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input.setFocus(true);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            auto k = e.key.repeat ? std::nullopt : keyOf(e.key.keysym.sym);
            if (!k) break;
            bool down = e.type == SDL_KEYDOWN;
            // Alt+Enter is the other fullscreen key; it is not an Enter.
            if (*k == Key::Enter && (down ? (e.key.keysym.mod & KMOD_ALT) != 0 : m_altEnter)) {
                m_altEnter = down;
                k = Key::F11;
            }
            input.setKey(*k, down);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
            // Touches arrive as mouse events too (SDL's default), so one path
            // serves both.
            if (e.button.button != SDL_BUTTON_LEFT) break;
            if (capture && capture({float(e.button.x), float(e.button.y)})) break;
            m_pointerToGame = true;
            input.setPointer(toCanvas(float(e.button.x), float(e.button.y), display), true);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button != SDL_BUTTON_LEFT) break;
            if (m_pointerToGame)
                input.setPointer(toCanvas(float(e.button.x), float(e.button.y), display), false);
            m_pointerToGame = false;
            break;
        case SDL_MOUSEMOTION:
            input.setPointer(toCanvas(float(e.motion.x), float(e.motion.y), display), m_pointerToGame);
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!m_pad) {
                m_pad = SDL_GameControllerOpen(e.cdevice.which);
                if (m_pad) {
                    m_padId = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(m_pad));
                    Log::info(std::string("game controller connected: ") + SDL_GameControllerName(m_pad));
                    // A pad with a motion sensor steers the tilt scheme by its roll.
                    if (SDL_GameControllerHasSensor(m_pad, SDL_SENSOR_ACCEL))
                        SDL_GameControllerSetSensorEnabled(m_pad, SDL_SENSOR_ACCEL, SDL_TRUE);
                    updatePad(input);
                }
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (m_pad && e.cdevice.which == m_padId) {
                SDL_GameControllerClose(m_pad);
                m_pad = nullptr;
                m_padId = -1;
                GamepadDrivingInput::disconnect();
                input.setPadStick({});
                for (int b = 0; b < int(PadButton::Count); ++b) input.setPadButton(PadButton(b), false);
                Log::info("game controller disconnected");
            }
            break;
        case SDL_CONTROLLERAXISMOTION:
            if (e.caxis.which == m_padId) updatePad(input);
            break;
        case SDL_CONTROLLERSENSORUPDATE:
            if (e.csensor.which == m_padId && e.csensor.sensor == SDL_SENSOR_ACCEL) {
                // At rest the sensor reads +g along the pad's up axis (y); rolled
                // to the right, its x axis dips and reads less.
                float x = e.csensor.data[0], y = e.csensor.data[1];
                GamepadDrivingInput::setTilt(std::atan2(-x, y) * 180.f / 3.14159265f);
            }
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.which != m_padId) break;
            updatePad(input);
            if (auto b = padButtonOf(e.cbutton.button))
                input.setPadButton(*b, e.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        default: break;
    }
}

}  // namespace hv
