/*
 * Translates one pointer into the state of an OnScreenDrivingInput. Each update() raycasts the
 * interface once and uses that single hit for the pads, the wheel and the decision to show or hide
 * the controls. The wheel's angle lives in the input, not here: this class adds drag steps to it
 * and copies the result to the dial.
 */
#include "platform/vehicle/TouchControls.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UiDial.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"
#include "platform/vehicle/GamepadDrivingInput.h"

namespace hv {

// The arguments of atan2 are swapped from the usual order, so that 0 is up and angles grow
// clockwise: a point straight to the right of the centre gives atan2(d, 0) = 90 degrees.
float TouchControls::angleAround(Vec2 centre, Vec2 point) {
    return std::atan2(point.x - centre.x, centre.y - point.y) * 180.f / 3.14159265f;
}

bool TouchControls::over(const GameObject* element, const GameObject* hit) const {
    if (!element || !element->activeInHierarchy()) return false;
    // The ray may hit a child of the element, such as its label, so the hit's parents are searched
    // too.
    for (const GameObject* o = hit; o; o = o->parent())
        if (o == element) return true;
    return false;
}

bool TouchControls::overAny(const GameObject* hit) const {
    for (const Pad& pad : pads)
        if (over(pad.object, hit)) return true;
    if (over(wheel, hit)) return true;
    return tiltGauge && tiltGauge->gameObject().parent() && over(tiltGauge->gameObject().parent(), hit);
}

void TouchControls::fade() {
    float step = Time::unscaledDeltaTime() / kFadeSeconds;
    m_alpha = m_shown ? std::min(1.f, m_alpha + step) : std::max(0.f, m_alpha - step);
    auto setAlpha = [this](GameObject* o) {
        if (!o) return;
        auto* group = o->getComponent<CanvasGroup>();
        // A group is added only once the alpha drops below 1, so controls that never fade get
        // none.
        if (!group && m_alpha >= 1) return;
        if (!group) group = &o->addComponent<CanvasGroup>();
        group->setAlpha(m_alpha);
    };
    for (const Pad& pad : pads) setAlpha(pad.object);
    setAlpha(wheel);
    if (tiltGauge)
        setAlpha(tiltGauge->gameObject().parent() ? tiltGauge->gameObject().parent()
                                                  : &tiltGauge->gameObject());
}

void TouchControls::update() {
    if (!input) input = gameObject().getComponent<OnScreenDrivingInput>();
    if (!input) return;
    const Input& in = Engine::current().input();
    bool held = in.pointerHeld() || in.pointerPressed();
    Vec2 p = in.pointer();
    const GameObject* hit = held ? UiEvents::raycast(scene(), p).object : nullptr;

    // A press on a control wins over a key or pad used in the same frame. Otherwise those hide the
    // controls, but not while the pointer is held.
    if (in.pointerPressed() && overAny(hit))
        m_shown = true;
    else if (in.lastDevice() == InputDevice::Keyboard || in.lastDevice() == InputDevice::Pad ||
             !GamepadDrivingInput::read().idle())
        if (!in.pointerHeld()) m_shown = false;
    fade();

    // Tested afresh each frame, so a pointer sliding from one pad to another lets go of the first
    // and holds the second.
    for (const Pad& pad : pads) input->setHeld(pad.control, held && over(pad.object, hit));

    if (wheel) {
        Vec2 centre = UiLayout::rectOf(*wheel).center();
        // Turning starts only with a press on the wheel; after that the drag goes on even when the
        // pointer leaves it.
        if (!m_turning && in.pointerPressed() && over(wheel, hit)) {
            m_turning = true;
            m_lastAngle = angleAround(centre, p);
        } else if (m_turning && held) {
            float a = angleAround(centre, p);
            // The remainder takes the short way across the jump at the bottom of the circle: from
            // 179 to -179 the difference is -358, which becomes a step of 2. Summing steps also
            // lets the wheel turn past 180 degrees, up to its lock.
            float step = std::remainder(a - m_lastAngle, 360.f);
            m_lastAngle = a;
            input->setWheelAngle(input->wheelAngle() + step);
        } else if (!held) {
            m_turning = false;
        }
        input->setWheelHeld(m_turning);
        if (auto* dial = wheel->getComponent<UiDial>()) dial->angle = input->wheelAngle();
    }

    if (input->scheme() == OnScreenDrivingInput::Scheme::Tilt) {
        // Without a motion sensor, a pointer at three quarters of the width gives (0.75 * 2 - 1) *
        // 30 = 15 degrees.
        float tilt = GamepadDrivingInput::hasTilt()
                         ? GamepadDrivingInput::tilt()
                         : (p.x / UiLayout::canvasSize().x * 2.f - 1.f) * input->tiltLock;
        if (std::isfinite(tilt)) input->setTilt(tilt);
        if (tiltGauge) tiltGauge->angle = std::isfinite(tilt) ? tilt : 0.f;
    }
}

void TouchControls::onDisable() {
    // Left set, this would make a pointer held on re-enabling turn the wheel by the step from an
    // outdated m_lastAngle.
    m_turning = false;
    if (input) input->releaseAll();
}

void TouchControls::remapReferences(const std::function<GameObject*(GameObject*)>& map) {
    for (Pad& pad : pads) pad.object = map(pad.object);
    wheel = map(wheel);
    if (input) {
        GameObject* o = map(&input->gameObject());
        input = o ? o->getComponent<OnScreenDrivingInput>() : nullptr;
    }
    if (tiltGauge) {
        GameObject* o = map(&tiltGauge->gameObject());
        tiltGauge = o ? o->getComponent<UiDial>() : nullptr;
    }
}

}  // namespace hv
