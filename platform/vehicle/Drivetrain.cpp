/*
 * Simulates an automatic gearbox and engine speed from road speed and pedal. Each update picks the
 * direction, then the gear, then a target engine speed, and eases rpm and load towards their
 * targets. A running shift timer blocks further gear changes, cuts the load and lowers the target.
 */
#include "platform/vehicle/Drivetrain.h"

#include <algorithm>
#include <cmath>

namespace hv {

Drivetrain::Drivetrain(const EngineSpec& spec) : m_spec(spec) { reset(); }

void Drivetrain::reset() {
    m_gear = 1;
    m_rpm = m_spec.idleRpm;
    m_load = 0;
    m_shiftLeft = 0;
    m_overrun = false;
}

float Drivetrain::ratio(int gear) const {
    if (gear < 0) return m_spec.reverseGear;
    int n = std::max(1, m_spec.gears);
    if (n == 1) return m_spec.firstGear;
    // With four gears from 8 to 1, second gets k = 1/3 and a ratio of 8 * (1/8)^(1/3) = 4.
    float k = float(std::clamp(gear, 1, n) - 1) / float(n - 1);
    return m_spec.firstGear * std::pow(m_spec.topGear / m_spec.firstGear, k);
}

float Drivetrain::wheelRpm(float speed, float wheelRadius, int gear) const {
    float wheelTurnsPerMinute = std::fabs(speed) / (2.f * float(M_PI) * std::max(0.1f, wheelRadius)) * 60.f;
    return wheelTurnsPerMinute * ratio(gear) * m_spec.finalDrive;
}

void Drivetrain::update(float speed, float wheelRadius, float throttle, float grade, float dt) {
    if (!(dt > 0)) return;
    // A negative throttle above 0.5 m/s is braking: the forward gear stays and drive is zero.
    const bool backing = speed < -0.3f || (throttle < 0 && speed < 0.5f);
    // The pedal that drives: forward throttle, or backwards while reversing.
    const float drive = backing ? std::max(0.f, -throttle) : std::max(0.f, throttle);

    if (backing) {
        m_gear = -1;
        m_shiftLeft = 0;
    } else {
        if (m_gear < 1) m_gear = 1;
        m_shiftLeft = std::max(0.f, m_shiftLeft - dt);
        if (!shifting()) {
            float upAt = m_spec.upLightRpm + (m_spec.upFullRpm - m_spec.upLightRpm) * drive;
            float now = wheelRpm(speed, wheelRadius, m_gear);
            if (m_gear < m_spec.gears && now > upAt) {
                ++m_gear;
                m_shiftLeft = kShiftSeconds;
            } else if (m_gear > 1 && now < m_spec.downRpm &&
                       wheelRpm(speed, wheelRadius, m_gear - 1) < 0.95f * upAt) {  // no hunting
                --m_gear;
                m_shiftLeft = kShiftSeconds * 0.6f;
            }
        }
    }

    float target = std::max(m_spec.idleRpm, wheelRpm(speed, wheelRadius, m_gear));
    if (!shifting() && drive > 0) target = std::max(target, m_spec.idleRpm + kLaunchRpm * drive);
    target = std::min(target, m_spec.maxRpm);
    // With the drive cut the engine falls a little below where the next
    // gear will hold it: the dip of a change.
    if (shifting()) target = std::max(m_spec.idleRpm, target * 0.93f);
    const float lag = shifting() ? 0.12f : 0.08f;
    m_rpm += (target - m_rpm) * (1.f - std::exp(-dt / lag));

    // Half throttle on a 0.1 grade gives 0.5 * 1.4 = 0.7; downhill counts as level.
    float wantLoad = shifting() ? 0.f : std::clamp(drive * (1.f + 4.f * std::max(0.f, grade)), 0.f, 1.f);
    m_load += (wantLoad - m_load) * (1.f - std::exp(-dt / 0.06f));
    m_overrun = drive == 0 && !shifting() && m_rpm > m_spec.idleRpm + 150 && std::fabs(speed) > 1;
}

}  // namespace hv
