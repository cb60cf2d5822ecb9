#include "platform/vehicle/SteeringRamp.h"

#include <algorithm>
#include <cmath>

namespace hv {

float SteeringRamp::step(float target, bool analog, float dt) {
    if (!std::isfinite(target)) target = 0;
    target = std::clamp(target, -1.f, 1.f);
    if (analog || dt <= 0) {
        if (analog) m_value = target;
        return m_value;
    }
    if (target == m_value) return m_value;
    // Outward: away from the centre on the side the wheel is already turned.
    bool outward = m_value == 0 || ((target > m_value) == (m_value > 0) && target * m_value > 0);
    if (outward) {
        float rate = 1.f / std::max(1e-3f, rampSeconds);
        float next = m_value + std::copysign(rate * dt, target);
        m_value = target > 0 ? std::min(next, target) : std::max(next, target);
        return m_value;
    }
    // Inward, or over to the other side: back toward the centre, stopping
    // there when the target lies beyond it.
    float rate = 1.f / std::max(1e-3f, returnSeconds);
    float stop = target * m_value < 0 ? 0.f : target;
    float next = m_value - std::copysign(rate * dt, m_value);
    m_value = m_value > 0 ? std::max(next, stop) : std::min(next, stop);
    return m_value;
}

}  // namespace hv
