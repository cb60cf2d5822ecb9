#pragma once
// Eases digital steering toward its target the way hands turn a heavy
// truck's wheel: from the centre to full lock in `rampSeconds`, back to the
// centre in `returnSeconds` (a let-go wheel comes back faster than it is
// turned). A target on the other side first returns through the centre.
// Analog steering (stick, steering wheel, tilt) is already where the
// player's hand put it and passes through unchanged.
//
// Values are -1..1 of full lock; time in seconds.
namespace hv {

class SteeringRamp {
public:
    float rampSeconds = 0.4f;
    float returnSeconds = 0.15f;

    // One step of `dt` toward `target`; returns the new value.
    float step(float target, bool analog, float dt);
    float value() const { return m_value; }
    void reset() { m_value = 0; }

private:
    float m_value = 0;
};

}  // namespace hv
