/*
 * Entering the trigger only sets a flag; update() then polls a darkness test and reports the
 * failure once it passes.
 */
#include "play/GameOverWater.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void GameOverWater::awake() {
    m = 0;
    once = false;
}

void GameOverWater::onTriggerEnter(hv::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // The splash of the truck going in, once.
    if (m != 1)
        if (auto* splash = gameObject().getComponent<hv::AudioSource>()) splash->play();
    // Set after the test above, so a second Player collider entering plays no second splash.
    m = 1;
}

void GameOverWater::update() {
    if (m != 1 || once) return;
    if (!darkEnough(kThreshold)) return;
    hideDisplay();
    report();
}

void GameOverWater::reflect(hv::Reflector& r) {
    r.field("once", once);
    r.field("m", m);
}
