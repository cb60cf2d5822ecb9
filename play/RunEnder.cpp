/*
 * Carries out the shared steps of ending a run: swapping cameras, freezing the truck, darkening
 * the screen and reporting to the controller. Delayed and immediate reports meet in one private
 * function, and both paths set the latch that derived components test before ending the run again.
 */
#include "play/RunEnder.h"

#include <string>

#include "camera/SceneFadeInOut.h"
#include "camera/rotate.h"
#include "camera/shake.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleCamera.h"
#include "play/SceneRefs.h"

RunControl* RunEnder::runControl() {
    // Searched only while unset, then kept for later reports.
    if (!gameManager) gameManager = scene().findObjectOfType<RunControl>();
    return gameManager;
}

void RunEnder::handOverCamera(const Cameras& cameras) {
    refs::setEnabled(cameras.vehicle, false);
    refs::setEnabled(cameras.orbit, true);
    refs::setEnabled(cameras.shaking, true);
}

void RunEnder::freeze(hv::GameObject& truck) {
    if (auto* body = truck.root()->getComponent<hv::Rigidbody>()) body->setKinematic(true);
}

void RunEnder::freezePlayer() {
    if (hv::GameObject* player = scene().findWithTag("Player")) freeze(*player);
}

void RunEnder::hideDisplay() { refs::setActive(Gameplay, false); }

void RunEnder::reportAfter(float delay) {
    Invoke(&RunEnder::aaa, delay);
    // Latched when scheduled, not when reported, so the frames during the delay do not schedule
    // another.
    once = true;
}

void RunEnder::aaa() { reportNow(); }

bool RunEnder::darkEnough(float threshold, Darken how) {
    if (!sceneFadeInOut) sceneFadeInOut = scene().findObjectOfType<SceneFadeInOut>();
    if (!sceneFadeInOut) {
        if (!m_warnedNoFade)
            hv::Log::warning(
                std::string(typeName()) +
                ": no SceneFadeInOut in the scene: the end of the run is reported without a fade");
        m_warnedNoFade = true;
        return true;
    }
    SceneFadeInOut& fade = *sceneFadeInOut;
    // Flicker inverts the flag on each call, giving false, true, false, so only alternate frames
    // darken.
    fade.sceneStarting = how == Darken::Flicker ? !fade.sceneStarting : false;
    return fade.alpha() >= threshold;
}

void RunEnder::report() {
    reportNow();
    // Set even if no controller was found, so the warning is not repeated every frame.
    once = true;
}

void RunEnder::reportNow() {
    if (RunControl* control = runControl())
        control->endRun(m_end);
    else
        hv::Log::warning(std::string(typeName()) + ": no GameManager in the scene to report \"" +
                         describe(m_end) + "\" to");
}
