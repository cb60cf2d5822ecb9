/*
 * Holds what the touch interface reports and turns it into one DrivingInput per frame. start()
 * settles the scheme, the setters then change the held controls, wheel angle and tilt, and
 * update() lets a free wheel spring back before it writes read() to the vehicle. read() changes
 * nothing, so it can be called at any time, as reflect() does.
 */
#include "platform/vehicle/OnScreenDrivingInput.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/vehicle/VehicleController.h"

namespace hv {

OnScreenDrivingInput::Scheme OnScreenDrivingInput::schemeFor(int control) {
    switch (control) {
        case 2: return Scheme::SteeringWheel;
        case 3: return Scheme::Tilt;
        default: return Scheme::ArrowButtons;
    }
}

void OnScreenDrivingInput::start() { setScheme(chosenScheme ? chosenScheme() : m_scheme); }

void OnScreenDrivingInput::setScheme(Scheme s) {
    m_scheme = s;
    // Controls held under the old scheme are let go here, since their objects may be hidden next
    // and could then no longer report a release.
    releaseAll();
    showScheme();
}

void OnScreenDrivingInput::showScheme() {
    if (arrowControls) arrowControls->setActive(m_scheme == Scheme::ArrowButtons);
    if (wheelControls) wheelControls->setActive(m_scheme == Scheme::SteeringWheel);
    if (tiltControls) tiltControls->setActive(m_scheme == Scheme::Tilt);
}

void OnScreenDrivingInput::setHeld(Control c, bool held) {
    // Count is the size of m_held, so using it as an index would write past the end.
    if (c == Control::Count) return;
    m_held[std::size_t(c)] = held;
}

void OnScreenDrivingInput::setWheelAngle(float degrees) {
    if (!std::isfinite(degrees)) return;
    m_wheelAngle = std::clamp(degrees, -wheelLock, wheelLock);
}

// The wheel's angle and the tilt are kept: with m_wheelHeld false, update() eases the wheel back
// instead of letting it jump.
void OnScreenDrivingInput::releaseAll() {
    m_held.fill(false);
    m_wheelHeld = false;
}

DrivingInput OnScreenDrivingInput::read() const {
    DrivingInput d;
    if (held(Control::Accelerate)) d.throttle += 1;
    if (held(Control::Brake)) d.throttle -= 1;
    d.handbrake = held(Control::Handbrake);
    d.horn = held(Control::Horn);
    switch (m_scheme) {
        case Scheme::ArrowButtons:
            if (held(Control::Right)) d.steer += 1;
            if (held(Control::Left)) d.steer -= 1;
            break;
        case Scheme::SteeringWheel:
            // Half the lock gives half steer: 135 / 270 = 0.5. A lock of 0 would divide by zero,
            // so it reads as centred.
            d.steer = wheelLock > 0 ? m_wheelAngle / wheelLock : 0;
            d.analogSteer = true;
            break;
        case Scheme::Tilt: {
            float a = std::abs(m_tilt);
            // Steer grows from 0 at the edge of the dead zone to 1 at tiltLock: a roll of 16.5
            // degrees gives (16.5 - 3) / (30 - 3) = 0.5. The minimum of 1 keeps the divisor
            // positive when the two limits meet or cross.
            float span = std::max(1.f, tiltLock - tiltDeadZone);
            float s = a <= tiltDeadZone ? 0.f : std::min(1.f, (a - tiltDeadZone) / span);
            d.steer = m_tilt < 0 ? -s : s;
            d.analogSteer = true;
            break;
        }
    }
    return d.clamped();
}

void OnScreenDrivingInput::update() {
    // A let-go wheel springs back to the centre (real time: it is the UI).
    if (!m_wheelHeld && m_wheelAngle != 0) {
        // At 540 degrees per second a wheel at 270 needs half a second. The last step lands on
        // exactly 0, as a full step would overshoot and swing about the centre.
        float step = wheelReturnSpeed * Time::unscaledDeltaTime();
        m_wheelAngle =
            std::abs(m_wheelAngle) <= step ? 0.f : m_wheelAngle - std::copysign(step, m_wheelAngle);
    }
    if (!vehicle || !vehicle->isActiveAndEnabled()) vehicle = VehicleController::findPlayer(scene());
    if (vehicle) vehicle->write(read());
}

void OnScreenDrivingInput::reflect(Reflector& r) {
    r.field("scheme", [this] { return FieldValue{int(m_scheme)}; });
    r.field("steer", [this] { return FieldValue{read().steer}; });
}

void OnScreenDrivingInput::remapReferences(const std::function<GameObject*(GameObject*)>& map) {
    arrowControls = map(arrowControls);
    wheelControls = map(wheelControls);
    tiltControls = map(tiltControls);
    // The vehicle is a component, so its object is mapped first and the component is then looked
    // up on the result.
    if (vehicle) {
        GameObject* o = map(&vehicle->gameObject());
        vehicle = o ? o->getComponent<VehicleController>() : nullptr;
    }
}

}  // namespace hv
