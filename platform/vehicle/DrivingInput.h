#pragma once
// The one driving-input record that every source writes: keyboard, gamepad,
// on-screen controls, the scenario runner and the autopilot. Sources merge
// into it with accumulate(), so two sources held at once never cancel each
// other: per axis the stronger push wins, buttons add up.
//
// Steering is digital (keys, d-pad, arrow pads, held inputs of the scenario
// runner and the autopilot: the vehicle eases it toward full lock) unless a
// source marks it analog (stick, steering wheel, tilt: passed through as it
// is).
#include <algorithm>
#include <cmath>

#include "platform/core/Input.h"

namespace hv {

struct DrivingInput {
    float throttle = 0;  // -1..1: forward drive; below 0 brakes, then reverses
    float steer = 0;     // -1..1: left .. right
    float brake = 0;     // 0..1: service brake
    bool handbrake = false;
    bool horn = false;
    bool analogSteer = false;  // steer is a stick's or wheel's position, not a key held

    DrivingInput& accumulate(const DrivingInput& o) {
        if (std::abs(o.throttle) > std::abs(throttle)) throttle = o.throttle;
        // The stronger steer wins; at a tie an analog source does (a stick
        // at rest says "centre" now, a released key eases back).
        if (std::abs(o.steer) > std::abs(steer) || (std::abs(o.steer) == std::abs(steer) && o.analogSteer)) {
            steer = o.steer;
            analogSteer = o.analogSteer;
        }
        brake = std::max(brake, o.brake);
        handbrake = handbrake || o.handbrake;
        horn = horn || o.horn;
        return *this;
    }
    // Values outside their ranges (or not numbers) are brought back in.
    DrivingInput clamped() const {
        auto c = [](float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.f; };
        return {c(throttle, -1, 1), c(steer, -1, 1), c(brake, 0, 1), handbrake, horn, analogSteer};
    }
    bool idle() const { return throttle == 0 && steer == 0 && brake == 0 && !handbrake; }

    // Arrows or WASD drive and steer, space brakes, H sounds the horn.
    static DrivingInput fromKeyboard(const Input& in) {
        DrivingInput d;
        if (in.key(Key::Up) || in.key(Key::W)) d.throttle += 1;
        if (in.key(Key::Down) || in.key(Key::S)) d.throttle -= 1;
        if (in.key(Key::Right) || in.key(Key::D)) d.steer += 1;
        if (in.key(Key::Left) || in.key(Key::A)) d.steer -= 1;
        if (in.key(Key::Space)) d.brake = 1;
        d.horn = in.key(Key::H);
        return d;
    }
};

}  // namespace hv
