#pragma once
// The on-screen driving controls of a touch screen, as the state the user
// interface sets: which controls are held, the steering wheel's angle, the
// device's tilt. Each frame it writes the resulting driving input into the
// vehicle controller, like every other source.
//
// The scheme is the one the game's settings chose (`chosenScheme`, asked on
// the first frame; the game keeps it stored as 1 arrow buttons, 2 steering
// wheel, 3 tilt, see schemeFor). Only the chosen scheme's objects (`arrowControls`,
// `wheelControls`, `tiltControls`, when set) are switched on, and only its
// way of steering counts: arrows in scheme 1, the wheel in 2, the tilt in 3.
// The pedals and buttons count in all three.
#include <array>
#include <functional>

#include "platform/core/Component.h"
#include "platform/vehicle/DrivingInput.h"

namespace hv {

class VehicleController;

class OnScreenDrivingInput : public ComponentOf<OnScreenDrivingInput> {
public:
    static constexpr const char* kTypeName = "OnScreenDrivingInput";

    enum class Scheme { ArrowButtons = 1, SteeringWheel = 2, Tilt = 3 };
    enum class Control { Left, Right, Accelerate, Brake, Handbrake, Horn, Count };

    VehicleController* vehicle = nullptr;  // unset: the scene's player truck
    GameObject* arrowControls = nullptr;
    GameObject* wheelControls = nullptr;
    GameObject* tiltControls = nullptr;
    float wheelLock = 270.f;         // wheel turned this far (degrees) is full steer
    float wheelReturnSpeed = 540.f;  // degrees per second back to centre when let go
    float tiltLock = 30.f;           // device roll (degrees) for full steer
    float tiltDeadZone = 3.f;
    // Asked on the first frame for the scheme to show; unset shows the one
    // set so far (arrow buttons unless setScheme was called).
    std::function<Scheme()> chosenScheme;

    // The scheme of a stored number: 2 steering wheel, 3 tilt, any other the
    // arrow buttons.
    static Scheme schemeFor(int control);
    Scheme scheme() const { return m_scheme; }
    void setScheme(Scheme s);

    // Pointer state, set by the buttons of the user interface.
    void setHeld(Control c, bool held);
    bool held(Control c) const { return m_held[std::size_t(c)]; }
    // The steering wheel: its angle while dragged (degrees, right positive).
    void setWheelAngle(float degrees);
    void setWheelHeld(bool held) { m_wheelHeld = held; }
    float wheelAngle() const { return m_wheelAngle; }
    // Device roll in degrees, right positive (from the accelerometer).
    void setTilt(float degrees) { m_tilt = degrees; }
    // Everything let go (the pause panel opens, the scene ends).
    void releaseAll();

    // The input these controls give now.
    DrivingInput read() const;

    void start() override;
    void update() override;
    void onDisable() override { releaseAll(); }
    void reflect(Reflector& r) override;
    void remapReferences(const std::function<GameObject*(GameObject*)>& map) override;

private:
    void showScheme();

    Scheme m_scheme = Scheme::ArrowButtons;
    std::array<bool, std::size_t(Control::Count)> m_held{};
    float m_wheelAngle = 0;
    bool m_wheelHeld = false;
    float m_tilt = 0;
};

}  // namespace hv
