/*
 * Adds up unscaled time and asks for the next scene when the time is up or a skip is pressed.
 */
#include "platform/packages/SplashScreen.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"

namespace hv {

namespace {
bool skipAsked(const Input& in) { return in.pointerPressed() || in.backPressed() || in.submitPressed(); }
}  // namespace

void SplashScreen::start() {
    if (logo) logo->setActive(true);
}

void SplashScreen::update() {
    if (m_done) return;
    m_elapsed += Time::unscaledDeltaTime();
    if (m_elapsed >= duration || (skippable && skipAsked(Engine::current().input()))) {
        // Makes later updates return early, so the scene is not loaded twice.
        m_done = true;
        Engine::current().scenes().load(nextScene);
    }
}

}  // namespace hv
