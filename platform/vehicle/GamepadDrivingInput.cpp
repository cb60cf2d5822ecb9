/*
 * Keeps the pad's last reported state in one function-local static and turns it into a
 * DrivingInput on request. The setters store values as they arrive, stick and triggers with the
 * dead zone already taken out, and read() only combines them. Until setAxes or setButtons has run,
 * or after disconnect(), read() gives a neutral input. Tilt is kept beside this: it neither marks
 * the pad connected nor enters read().
 */
#include "platform/vehicle/GamepadDrivingInput.h"

#include <cmath>

namespace hv {
namespace {
struct Pad {
    bool connected = false;
    float stick = 0, accelerate = 0, reverse = 0;
    bool handbrake = false, horn = false;
    bool tilting = false;
    float tilt = 0;
};
Pad& pad() {
    static Pad p;
    return p;
}
float deadZone(float v) {
    if (!std::isfinite(v)) return 0;
    float a = std::abs(v);
    // With a dead zone of 0.12, a push of 0.56 becomes (0.56 - 0.12) / 0.88 = 0.5.
    if (a < GamepadDrivingInput::kDeadZone) return 0;
    // Rescaled so that the edge of the dead zone is 0 and full travel is 1.
    float s = std::min(1.f, (a - GamepadDrivingInput::kDeadZone) / (1 - GamepadDrivingInput::kDeadZone));
    return v < 0 ? -s : s;
}
}  // namespace

void GamepadDrivingInput::setAxes(float leftStickX, float rightTrigger, float leftTrigger) {
    Pad& p = pad();
    p.connected = true;
    p.stick = deadZone(leftStickX);
    p.accelerate = std::max(0.f, deadZone(rightTrigger));
    p.reverse = std::max(0.f, deadZone(leftTrigger));
}

void GamepadDrivingInput::setButtons(bool handbrake, bool horn) {
    pad().connected = true;
    pad().handbrake = handbrake;
    pad().horn = horn;
}

void GamepadDrivingInput::setTilt(float degrees) {
    // A reading that is not a number is dropped, so the last good tilt stays.
    if (!std::isfinite(degrees)) return;
    pad().tilting = true;
    pad().tilt = degrees;
}

bool GamepadDrivingInput::hasTilt() { return pad().tilting; }

float GamepadDrivingInput::tilt() { return pad().tilt; }

void GamepadDrivingInput::disconnect() { pad() = Pad{}; }

bool GamepadDrivingInput::connected() { return pad().connected; }

DrivingInput GamepadDrivingInput::read() {
    const Pad& p = pad();
    DrivingInput d;
    if (!p.connected) return d;
    d.steer = p.stick;
    d.analogSteer = true;
    // Both triggers pulled equally cancel out to 0.
    d.throttle = p.accelerate - p.reverse;
    d.handbrake = p.handbrake;
    d.horn = p.horn;
    return d.clamped();
}

}  // namespace hv
