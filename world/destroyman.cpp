#include "world/destroyman.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/packages/RouteFollower.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"

void destroyman::onCollisionEnter(const hv::Collision& contact) {
    // The object of the body that hit us: a truck's cab or bed collider sits
    // below the tagged root that carries the truck's body.
    hv::GameObject* hitter = contact.rigidbody ? &contact.rigidbody->gameObject() : contact.gameObject;
    if (!hitter || !hitter->compareTag("Player")) return;

    if (hitsound) hitsound->play();
    anim1 = gameObject().getComponent<hv::Animation>();
    if (anim1 && anim2) {
        anim1->setClip(anim2);
        anim1->play();
    }
    if (auto* walk = gameObject().getComponent<hv::RouteFollower>()) walk->setEnabled(false);
    if (auto* body = gameObject().getComponent<hv::Rigidbody>()) {
        body->setKinematic(false);
        body->addForce(transform().forward() * kForwardPush);
        body->addForce(transform().up() * kUpPush);
    }
    scene().destroy(gameObject().parent(), kRemoveDelay);
}
