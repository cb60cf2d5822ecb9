#include "play/parkingdead.h"

#include "camera/SceneFadeInOut.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "play/GameManager.h"
#include "play/SceneRefs.h"

// Cleared when the component is created rather than on its first frame: a
// contact can arrive in the physics step between the two (a zone switched on
// around the truck), and clearing it then would leave the run waiting forever.
void parkingdead::awake() {
    once = false;
    p = 0;
}

void parkingdead::onTriggerEnter(hv::Collider& other) {
    hv::GameObject* root = other.gameObject().root();
    if (!root->compareTag("Player")) return;
    if (auto* body = root->getComponent<hv::Rigidbody>()) body->setKinematic(true);
    p = 1;
}

void parkingdead::update() {
    if (p != 1 || once) return;
    refs::setActive(Gameplay, false);
    if (!SceneFadeInOut::darkenUntil(scene(), kThreshold)) return;
    GameManager* gm = GameManager::gm ? GameManager::gm : scene().findObjectOfType<GameManager>();
    if (gm)
        gm->GameOver();
    else
        hv::Log::warning("parkingdead: no GameManager in the scene to report the crash to");
    once = true;
}

void parkingdead::reflect(hv::Reflector& r) {
    r.field("once", once);
    r.field("p", p);
}
