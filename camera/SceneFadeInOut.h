#pragma once
// The screen fade overlay of the gameplay scene. Failure paths clear
// sceneStarting every frame while they wait and read alpha() against their own
// threshold (0.6 water and fuel, 0.45 parking hazard, 0.48 time trial).
//
// Per frame: while sceneStarting is false the overlay is shown and darkens by
// the fraction fadeSpeed x dt of its distance to opaque black; once its alpha
// reaches 0.5 darkening stops and clearing (towards transparent) starts, until
// the alpha is 0.01 or less. dt is game time, so the overlay freezes while the
// game is stopped.
//
// The overlay's starting colour is chosen by the scene: a caller waiting for
// 0.6 can only proceed if the overlay starts at 0.6 or darker, because a
// darkening step never goes past 0.5 without clearing in the same frame.
// When a clear completes the overlay goes back to that starting colour and
// hides, so a later failure in the same run finds it as at load (a fade
// started by a camera zone would otherwise leave it near transparent, and a
// 0.6 caller could then wait forever).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {
class OverlayTexture;
class Scene;
}  // namespace hv

class SceneFadeInOut : public hv::ComponentOf<SceneFadeInOut> {
public:
    static constexpr const char* kTypeName = "SceneFadeInOut";

    float fadeSpeed = 1.5f;
    hv::OverlayTexture* overlay = nullptr;  // the one on this object, taken when created
    bool sceneStarting = true;              // false: darken this frame
    bool sceneStartingout = true;           // false: clear this frame

    void awake() override;
    void update() override;

    void EndScene();
    void FadeToBlack();
    void FadeToClear();
    void StartScene();

    // The darkness callers compare with their thresholds; 0 without overlay.
    float alpha() const;

    // The colour the overlay had when the scene was built.
    hv::Color startColor() const { return m_startColor; }

    void reflect(hv::Reflector& r) override;

private:
    void step(hv::Color target);

    hv::Color m_startColor{0, 0, 0, 0};
};
