#pragma once
// What the truck's engine is doing, for its sound: an automatic gearbox
// between the wheels and an engine speed, worked out from the wheels' speed
// and the throttle each frame. The truck's physics does not use it; it
// gives the ear what a driver expects to hear from the pedal and the road.
//
//   gears   1..gears forward, -1 reverse (while backing up). Upshifts come
//           sooner at light throttle and later at full throttle, between
//           upLightRpm and upFullRpm; downshifts below downRpm. A shift
//           takes kShiftSeconds with the drive cut: the engine speed dips
//           towards the next gear's and the load drops out.
//   rpm     the wheels' speed through the gear and final drive, never below
//           idle; pulling away slips the clutch, holding the engine up to
//           kLaunchRpm above idle; capped at maxRpm. It follows its target
//           with a short lag so that changes glide.
//   load    0..1: how hard the engine works (throttle, more when climbing),
//           0 during a shift. Coasting in gear with the throttle released
//           above idle is overrun: engine braking.
#include "platform/vehicle/TruckBuild.h"

namespace hv {

class Drivetrain {
public:
    static constexpr float kShiftSeconds = 0.35f;
    static constexpr float kLaunchRpm = 550;

    explicit Drivetrain(const EngineSpec& spec = {});

    // speed: the truck's speed along itself, m/s (< 0 backwards); throttle
    // -1..1 as the driver holds it; grade: the sine of the truck's pitch
    // (> 0 nose up); dt: seconds since the last update.
    void update(float speed, float wheelRadius, float throttle, float grade, float dt);
    // Jumps to a standing engine at idle in first gear.
    void reset();

    int gear() const { return m_gear; }
    float rpm() const { return m_rpm; }
    float load() const { return m_load; }
    bool shifting() const { return m_shiftLeft > 0; }
    bool overrun() const { return m_overrun; }
    const EngineSpec& spec() const { return m_spec; }
    // Gear ratio (without the final drive): geometric from first to top.
    float ratio(int gear) const;
    // Engine speed the wheels' speed gives in `gear`.
    float wheelRpm(float speed, float wheelRadius, int gear) const;

private:
    EngineSpec m_spec;
    int m_gear = 1;
    float m_rpm = 0;
    float m_load = 0;
    float m_shiftLeft = 0;
    bool m_overrun = false;
};

}  // namespace hv
