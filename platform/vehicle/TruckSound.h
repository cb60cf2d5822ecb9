#pragma once
// The sounds of a truck, made from what its controller and wheels do:
//
//   engine       two loops on one pitch that follows the Drivetrain's engine
//                speed (pitch = rpm / the clips' base rpm): the exhaust note,
//                and the bark that the load adds; quieter and darker on the
//                overrun. Runs while the truck drives (its body is not
//                kinematic) and its engine is on; silent while game time
//                stands still.
//   reverse      a beeper while backing up.
//   tyres        a squeal while the tyres slide sideways faster than
//                kSlipThreshold m/s, louder with the slide.
//   brakes       the air brakes' hiss when the truck comes to a stop.
//   impacts      a crash, louder with the contact's impulse, when the truck
//                hits walls, cars or cones (an ImpactSound on the truck).
//   wind         rushing air that rises with speed.
//
// Each sound is a spatial AudioSource on a child object named after it
// (engineSound, engineLoad, reverseBeeper, tyreSqueal, brakeHiss, impacts,
// wind), made by addTo() and found again on the first frame.
#include <string>

#include "platform/core/Component.h"
#include "platform/vehicle/Drivetrain.h"

namespace hv {

class AudioSource;
class GameObject;
class Scene;
class VehicleController;

class TruckSound : public ComponentOf<TruckSound> {
public:
    static constexpr const char* kTypeName = "TruckSound";
    static constexpr float kSlipThreshold = 1.5f;  // m/s sideways at a tyre
    static constexpr float kFullSlip = 5.f;
    static constexpr float kStopFrom = 2.5f;  // m/s: a stop from at least this speed hisses
    static constexpr float kMinImpulse = 300, kFullImpulse = 40000;  // N*s, for the truck's impacts
    static constexpr float kBaseRpm = 1200;                          // the engine clips' speed at pitch 1

    // Adds the sound objects and the component to a built truck.
    static TruckSound& addTo(Scene& scene, GameObject& truck, const std::string& engineName,
                             const EngineSpec& spec, float wheelRadius);

    EngineSpec spec;
    float wheelRadius = 0.5f;
    // The engine may be switched off (the HUD's engine button); it starts
    // on. Off, the truck makes no engine sound.
    bool engineOn = true;

    const Drivetrain& drivetrain() const { return m_drive; }
    float slip() const { return m_slip; }  // m/s, the largest sideways slide of a grounded tyre
    bool running() const { return m_running; }

    void setEngineOn(bool on) { engineOn = on; }

    void start() override;
    void update() override;
    void onDisable() override;
    void reflect(Reflector& r) override;

private:
    AudioSource* child(const char* name) const;
    void runEngine(float dt, float grade);
    void updateTyres();
    void stopLoops();

    VehicleController* m_controller = nullptr;
    AudioSource *m_engine = nullptr, *m_load = nullptr, *m_beeper = nullptr, *m_squeal = nullptr,
                *m_hiss = nullptr, *m_wind = nullptr;
    Drivetrain m_drive;
    float m_slip = 0;
    float m_fastest = 0;  // speed since the last stop, m/s
    bool m_running = false;
};

}  // namespace hv
