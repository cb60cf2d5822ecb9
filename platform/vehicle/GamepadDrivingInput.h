#pragma once
// The game controller's share of the driving input. The windowed backend
// feeds it from SDL game-controller events; the vehicle controller reads it
// each frame. One pad, process-wide, main thread only.
#include "platform/vehicle/DrivingInput.h"

namespace hv {

class GamepadDrivingInput {
public:
    // Axes as SDL reports them, scaled to -1..1 (stick) and 0..1 (triggers).
    static void setAxes(float leftStickX, float rightTrigger, float leftTrigger);
    static void setButtons(bool handbrake, bool horn);
    // The pad's roll from its motion sensor, degrees, right positive; only
    // pads with one report it.
    static void setTilt(float degrees);
    static bool hasTilt();
    static float tilt();
    // Pad unplugged: everything back to rest.
    static void disconnect();
    static bool connected();
    // The pad's contribution, dead zone applied: stick = steer, right
    // trigger = throttle, left trigger = brake then reverse.
    static DrivingInput read();

    static constexpr float kDeadZone = 0.12f;
};

}  // namespace hv
