#include "play/GameOverWater.h"

#include "camera/SceneFadeInOut.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "play/GameManager.h"
#include "play/SceneRefs.h"

// Cleared when the component is created rather than on its first frame: a
// contact can arrive in the physics step between the two (a zone switched on
// around the truck), and clearing it then would leave the run waiting forever.
void GameOverWater::awake() {
    m = 0;
    once = false;
}

void GameOverWater::onTriggerEnter(hv::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // The splash of the truck going in, once.
    if (m != 1)
        if (auto* splash = gameObject().getComponent<hv::AudioSource>()) splash->play();
    m = 1;
}

void GameOverWater::update() {
    if (m != 1 || once) return;
    if (!SceneFadeInOut::darkenUntil(scene(), kThreshold)) return;
    refs::setActive(Gameplay, false);
    if (auto* gm = scene().findObjectOfType<GameManager>()) gm->GameOver();
    once = true;
}

void GameOverWater::reflect(hv::Reflector& r) {
    r.field("once", once);
    r.field("m", m);
}
