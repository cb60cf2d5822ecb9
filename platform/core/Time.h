#pragma once
// Frame time as the game sees it. Game delta = unscaled delta x time scale;
// time scale 0 stops game time, physics, scheduled calls and routines, while
// the user interface and every-frame steps go on. Written by the engine at
// the start of each frame; read anywhere on the main thread.
#include <cstdint>

namespace hv {

class Time {
public:
    static float deltaTime() { return float(s.delta); }
    static float unscaledDeltaTime() { return float(s.unscaledDelta); }
    static float timeScale() { return s.scale; }
    // Clamped to >= 0: a negative scale would run time backwards.
    static void setTimeScale(float scale) { s.scale = scale > 0 ? scale : 0.f; }
    static float time() { return float(s.clock); }  // game seconds since start
    static double timeExact() { return s.clock; }
    static float unscaledTime() { return float(s.realClock); }
    static double unscaledTimeExact() { return s.realClock; }
    static std::uint64_t frameCount() { return s.frame; }
    static constexpr float fixedDeltaTime() { return kFixedStep; }
    // Physics time of the fixed step being run (inside fixed steps).
    static constexpr float kFixedStep = 1.f / 60.f;

    // The clocks as they stand, and setting them back: the playback of a
    // recorded run starts at the time the run started.
    struct State {
        double delta, unscaledDelta, clock, realClock;
        float scale;
        std::uint64_t frame;
    };
    static State snapshot() { return s; }
    static void restore(const State& state) { s = state; }

private:
    friend class Engine;
    static constexpr State kStart{0, 0, 0, 0, 1.f, 0};
    static inline State s = kStart;
};

}  // namespace hv
