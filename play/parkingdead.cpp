#include "play/parkingdead.h"

#include "platform/audio/ImpactSound.h"
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void parkingdead::awake() {
    once = false;
    p = 0;
}

void parkingdead::onTriggerEnter(hv::Collider& other) {
    hv::GameObject* root = other.gameObject().root();
    if (!root->compareTag("Player")) return;
    // The hazard is a trigger, so the hit is heard as hard as the truck's
    // momentum would make it.
    if (auto* sound = gameObject().getComponent<hv::ImpactSound>())
        if (auto* body = root->getComponent<hv::Rigidbody>())
            sound->play(body->mass() * body->velocity().length());
    freeze(*root);
    p = 1;
}

void parkingdead::update() {
    if (p != 1 || once) return;
    hideDisplay();
    if (darkEnough(kThreshold)) report();
}

void parkingdead::reflect(hv::Reflector& r) {
    r.field("once", once);
    r.field("p", p);
}
