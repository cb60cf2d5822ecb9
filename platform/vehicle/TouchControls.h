#pragma once
// The pointer (a mouse, or a finger on a touch screen) on the on-screen
// driving controls: each frame it turns what the pointer holds into the
// state of an OnScreenDrivingInput. A pad counts as held while the pointer
// is held over it and nothing covers it (a pause panel over the controls
// blocks them); the steering wheel turns with the pointer dragged round its
// centre from a press on it and springs back when let go; tilt is the
// game controller's motion sensor when it has one, else the pointer's
// horizontal position (the middle of the screen is upright, either edge
// full lock). Runs in update, so it acts while game time is stopped, like
// the rest of the interface.
//
// The controls are drawn while the pointer drives: the first key or
// gamepad input fades them out, and the next press of the pointer on one of
// them brings them back (their places keep catching the pointer while
// hidden). Only their drawing changes, through a CanvasGroup's alpha on
// each pad, the wheel and the tilt gauge's holder; which of them are active
// stays as the control scheme made it.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/vehicle/OnScreenDrivingInput.h"

namespace hv {

class UiDial;

class TouchControls : public ComponentOf<TouchControls> {
public:
    static constexpr const char* kTypeName = "TouchControls";
    using Control = OnScreenDrivingInput::Control;

    struct Pad {
        GameObject* object = nullptr;  // an interface element that catches the pointer
        Control control = Control::Accelerate;
    };

    OnScreenDrivingInput* input = nullptr;  // unset: the one on this object
    std::vector<Pad> pads;
    GameObject* wheel = nullptr;  // the wheel's element; its UiDial shows the angle
    UiDial* tiltGauge = nullptr;  // shows the tilt read

    // Seconds a fade in or out takes (unscaled).
    static constexpr float kFadeSeconds = 0.25f;

    void update() override;
    // True while the controls are drawn (or fading in).
    bool shown() const { return m_shown; }
    void onDisable() override;
    void remapReferences(const std::function<GameObject*(GameObject*)>& map) override;

    // Clockwise angle of `point` round `centre` in degrees, 0 straight up
    // (canvas pixels, y down).
    static float angleAround(Vec2 centre, Vec2 point);

private:
    bool over(const GameObject* element, const GameObject* hit) const;
    bool overAny(const GameObject* hit) const;
    void fade();

    bool m_turning = false;
    float m_lastAngle = 0;
    bool m_shown = true;
    float m_alpha = 1;
};

}  // namespace hv
