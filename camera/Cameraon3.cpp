/*
 * Turns the entry of a Player-tagged collider into one write to SceneFadeInOut's sceneStarting
 * flag, which that component acts on in its own update.
 */
#include "camera/Cameraon3.h"

#include "camera/SceneFadeInOut.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"

void Cameraon3::onTriggerEnter(hv::Collider& other) {
    if (!other.gameObject().compareTag("Player") || !camera || !camera->activeInHierarchy()) return;
    if (auto* fade = scene().findObjectOfType<SceneFadeInOut>())
        fade->sceneStarting = false;
    else
        hv::Log::warning("Cameraon3: no SceneFadeInOut in the scene, nothing to fade");
    // Runs even without a fade, and makes the activity test above reject further entries.
    camera->setActive(false);
}
