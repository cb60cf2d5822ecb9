/*
 * Times a run by counting fixed steps, so frame rate does not affect the result, and samples the
 * truck's pose along the way. Driving must have started before steps count, and recording the
 * completion stops the clock before the time is read, offered as a best and, if it is one, saved
 * with its ghost.
 */
#include "play/RunClock.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"
#include "play/Ghosts.h"
#include "play/SceneRefs.h"

void RunClock::startDriving(hv::GameObject* truck, int truckNo) {
    if (m_started) return;
    m_started = true;
    m_truck = truck;
    m_recording.truck = truckNo;
}

void RunClock::goalReached() {
    if (running()) m_stopped = true;
}

double RunClock::seconds() const { return m_steps * double(hv::Time::kFixedStep); }

// Rounds to the nearest millisecond instead of cutting off.
int RunClock::milliseconds() const { return int(std::lround(seconds() * 1000)); }

void RunClock::fixedUpdate() {
    if (!running()) return;
    // Tested before the step is counted, so the first pose belongs to step 0. Once the pose limit
    // is reached, sampling ends but the time runs on.
    if (m_truck && m_steps % kStepsPerSample == 0 && m_recording.poses.size() < GhostTrack::kMaxPoses)
        m_recording.poses.push_back({m_truck->transform().position(), m_truck->transform().rotation()});
    ++m_steps;
}

void RunClock::recordCompletion() {
    // Stops the clock if the goal has not already done so, keeping the time final.
    goalReached();
    refs::setActive(newBest, false);
    if (!m_started) {
        // A completion without a drive (a script calling it) has no time.
        if (runTime) runTime->setText("");
        if (bestTime) bestTime->setText("");
        return;
    }
    const int ms = milliseconds();
    if (runTime) runTime->setText("Time " + BestTimes::format(ms));
    auto level = BestTimes::ofSelection();
    if (!level) {
        if (bestTime) bestTime->setText("");
        return;
    }
    // Offered before the best is read back, so the line below can already show this run's time.
    m_newBest = BestTimes::offer(*level, ms);
    if (bestTime) bestTime->setText("Best " + BestTimes::format(BestTimes::read(*level).value_or(ms)));
    refs::setActive(newBest, m_newBest);
    if (m_newBest && !m_recording.poses.empty()) {
        m_recording.level = *level;
        m_recording.timeMs = ms;
        Ghosts::save(m_recording);
    }
}

void RunClock::reflect(hv::Reflector& r) {
    r.field("started", m_started);
    r.field("running", [this] { return hv::FieldValue{running()}; });
    r.field("steps", m_steps);
    r.field("milliseconds", [this] { return hv::FieldValue{milliseconds()}; });
    r.field("samples", [this] { return hv::FieldValue{int(m_recording.poses.size())}; });
    r.field("newBest", m_newBest);
}
