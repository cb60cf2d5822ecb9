#include "play/GameOverCargo.h"

#include "camera/rotate.h"
#include "camera/shake.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleCamera.h"
#include "play/GameManager.h"
#include "play/SceneRefs.h"

// Cleared when the component is created rather than on its first frame: a
// contact can arrive in the physics step between the two (a zone switched on
// around the truck), and clearing it then would leave the run waiting forever.
void GameOverCargo::awake() {
    n = 0;
    once = false;
}

void GameOverCargo::onCollisionEnter(const hv::Collision& contact) {
    if (contact.gameObject && contact.gameObject->compareTag("cargo")) n = 1;
}

void GameOverCargo::update() {
    if (n != 1 || once) return;
    if (hv::GameObject* player = scene().findWithTag("Player"))
        if (auto* body = player->root()->getComponent<hv::Rigidbody>()) body->setKinematic(true);
    refs::setEnabled(vehicle_cam, false);
    refs::setEnabled(rotatecam, true);
    refs::setEnabled(ss, true);
    refs::setActive(Gameplay, false);
    Invoke(&GameOverCargo::aaa, kReportDelay);
    once = true;
}

void GameOverCargo::aaa() {
    if (auto* gm = scene().findObjectOfType<GameManager>()) gm->GameOver();
}

void GameOverCargo::reflect(hv::Reflector& r) {
    r.field("once", once);
    r.field("n", n);
    auto op = r.ops(*this);
    op("aaa", &GameOverCargo::aaa);
}
