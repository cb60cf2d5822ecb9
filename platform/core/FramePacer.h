#pragma once
// Holds the windowed main loop to a frame rate: after each frame, the time
// to sleep until the next frame's slot begins. Slots follow on from each
// other, so the rate holds on average when a sleep overshoots; a frame that
// ran more than a slot late (a stall, a scene load) starts the count afresh
// instead of letting the frames after it rush to catch up. A rate of 0 or
// less means no limit.
#include <chrono>
#include <optional>

namespace hv {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // After a frame that ended at `now`, at `fps` frames per second.
    Clock::duration delay(Clock::time_point now, int fps);
    // Sleeps for delay(Clock::now(), fps).
    void wait(int fps);

private:
    std::optional<Clock::time_point> m_nextSlot;
};

}  // namespace hv
