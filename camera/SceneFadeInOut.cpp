/*
 * Runs a fade as two flags that other components and this one share. A caller clears
 * sceneStarting, update then darkens each frame until half black, and FadeToBlack hands over by
 * setting sceneStarting and clearing sceneStartingout. FadeToClear then runs until nearly
 * transparent and restores the idle state, with both flags true.
 */
#include "camera/SceneFadeInOut.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/OverlayTexture.h"
#include "platform/ui/Screen.h"

namespace {
constexpr hv::Color kOpaqueBlack{0, 0, 0, 1};
constexpr hv::Color kTransparent{0, 0, 0, 0};
}  // namespace

void SceneFadeInOut::awake() {
    overlay = gameObject().getComponent<hv::OverlayTexture>();
    if (!overlay) {
        hv::Log::error("SceneFadeInOut on '" + gameObject().path() +
                       "' has no OverlayTexture on its object: the screen cannot fade");
        return;
    }
    // Must be read before any step changes the colour, because FadeToClear restores it.
    m_startColor = overlay->color();
    overlay->setRect({0, 0, float(hv::Screen::width()), float(hv::Screen::height())});
}

void SceneFadeInOut::update() {
    // If a caller clears sceneStarting again during clearing, both steps run in the same frame,
    // darkening first.
    if (!sceneStarting) EndScene();
    // EndScene may just have started the clearing.
    if (!sceneStartingout) FadeToClear();
}

float SceneFadeInOut::alpha() const { return overlay ? overlay->alpha() : 0.f; }

void SceneFadeInOut::step(hv::Color target) {
    if (!overlay) return;
    // A step covers a share of the remaining distance, so the fade slows as it nears its target.
    // With fadeSpeed 1.5 and 0.02 s frames t is 0.03: alpha goes 0, 0.03, 0.0591 and passes 0.5
    // after about 0.46 s. The clamp stops a long frame from overshooting.
    float t = hv::clamp01(fadeSpeed * hv::Time::deltaTime());
    overlay->setColor(hv::Color::lerp(overlay->color(), target, t));
}

void SceneFadeInOut::EndScene() {
    // Needed each time, as a completed clear leaves the overlay disabled.
    if (overlay) overlay->setEnabled(true);
    FadeToBlack();
}

void SceneFadeInOut::FadeToBlack() {
    step(kOpaqueBlack);
    if (alpha() >= 0.5f) {
        sceneStarting = true;
        sceneStartingout = false;
    }
}

void SceneFadeInOut::FadeToClear() {
    step(kTransparent);
    // The fade only approaches 0 and may never reach it, hence a threshold. Without an overlay
    // alpha() is 0, so this ends at once.
    if (alpha() <= 0.01f) {
        sceneStartingout = true;
        // Back to the state at load, ready for the next failure.
        if (overlay) {
            overlay->setColor(m_startColor);
            overlay->setEnabled(false);
        }
    }
}

void SceneFadeInOut::StartScene() {
    // The nearly-clear test reads the alpha of this clearing step, before a
    // completed clear puts the starting colour back.
    step(kTransparent);
    bool nearlyClear = alpha() <= 0.05f;
    if (alpha() <= 0.01f) sceneStartingout = true;
    if (nearlyClear) {
        if (overlay) {
            overlay->setColor(kTransparent);
            overlay->setEnabled(false);
        }
        sceneStarting = false;
    }
}

void SceneFadeInOut::reflect(hv::Reflector& r) {
    r.field("fadeSpeed", fadeSpeed);
    r.field("sceneStarting", sceneStarting);
    r.field("sceneStartingout", sceneStartingout);
    r.field("alpha", [this] { return hv::FieldValue{alpha()}; });
    auto op = r.ops(*this);
    op("EndScene", &SceneFadeInOut::EndScene);
    op("FadeToBlack", &SceneFadeInOut::FadeToBlack);
    op("FadeToClear", &SceneFadeInOut::FadeToClear);
    op("StartScene", &SceneFadeInOut::StartScene);
}
