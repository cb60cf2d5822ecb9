/*
 * A collision with cargo only sets a flag; update() then runs the failure steps in order, from
 * freezing the player to the delayed report.
 */
#include "play/GameOverCargo.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"

void GameOverCargo::awake() {
    n = 0;
    once = false;
}

void GameOverCargo::onCollisionEnter(const hv::Collision& contact) {
    // The pointer is tested first, so a contact without an object is ignored.
    if (contact.gameObject && contact.gameObject->compareTag("cargo")) n = 1;
}

void GameOverCargo::update() {
    if (n != 1 || once) return;
    freezePlayer();
    handOverCamera({vehicle_cam, rotatecam, ss});
    hideDisplay();
    reportAfter(kReportDelay);
}

void GameOverCargo::reflect(hv::Reflector& r) {
    r.field("once", once);
    r.field("n", n);
    auto op = r.ops(*this);
    op("aaa", &GameOverCargo::aaa);
}
