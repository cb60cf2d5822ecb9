#pragma once
// The keys of a run that are not driving: Escape, P and the gamepad's Start
// pause and resume, C and the gamepad's Y switch the camera, and the window
// losing the focus pauses. Each acts only as the button it stands for could
// be pressed now, and presses it: the HUD's pause button ("Paused", hidden
// during the opening and under any panel), the pause panel's "Resume", the
// camera switch ("scrol", flipped as a drag across it would). So a key never
// pauses over a result panel, nor resumes what a player could not.
// Escape reaches this only when the interface did not take it (a dialog's
// close, or the pause panel's own Resume).
//
// The player's keys and gamepad drive the truck only while the pause
// button can be used, no panel is shown (its own keys move its focus) and
// no ad covers the screen: not during the opening, a briefing or a result,
// nor with a key held through an ad.
#include "platform/core/Component.h"

namespace hv {
class Button;
class GameObject;
}  // namespace hv

class RunKeys : public hv::ComponentOf<RunKeys> {
public:
    static constexpr const char* kTypeName = "RunKeys";

    void start() override;
    void update() override;

private:
    // `o` when a click at its centre would reach its control, else nullptr.
    hv::GameObject* reachable(hv::GameObject* o) const;

    // The HUD's buttons, found once: they are built with the scene and
    // never destroyed.
    hv::GameObject* m_paused = nullptr;
    hv::Button* m_pauseButton = nullptr;
    hv::GameObject* m_resume = nullptr;
    hv::GameObject* m_camera = nullptr;
};
