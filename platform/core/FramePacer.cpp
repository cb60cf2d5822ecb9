/*
 * Paces frames against a schedule of slot times kept between calls, so a sleep that overshoots
 * shortens the next one.
 */
#include "platform/core/FramePacer.h"

#include <thread>

namespace hv {

FramePacer::Clock::duration FramePacer::delay(Clock::time_point now, int fps) {
    if (fps <= 0) {
        m_nextSlot.reset();
        return Clock::duration::zero();
    }
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
    // At 50 fps a slot lasts 20 ms: arriving 5 ms late keeps the schedule, 25 ms late restarts it
    // at now.
    if (!m_nextSlot || now - *m_nextSlot > period) m_nextSlot = now;
    Clock::duration sleep = *m_nextSlot > now ? *m_nextSlot - now : Clock::duration::zero();
    *m_nextSlot += period;
    return sleep;
}

void FramePacer::wait(int fps) {
    Clock::duration d = delay(Clock::now(), fps);
    if (d > Clock::duration::zero()) std::this_thread::sleep_for(d);
}

}  // namespace hv
