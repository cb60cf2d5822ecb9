/*
 * Splits the finish in two: the trigger sets p, tells the clock and switches off the route
 * follower, and update() then repeats the ending steps each frame while `once` is false.
 */
#include "play/LevelComplete.h"

#include "platform/core/Scene.h"
#include "platform/packages/RouteFollower.h"
#include "platform/physics/Collider.h"
#include "play/RunClock.h"
#include "play/SceneRefs.h"

void LevelComplete::awake() {
    once = false;
    p = 0;
}

void LevelComplete::onTriggerEnter(hv::Collider& other) {
    // The collider that enters may belong to a part of the truck, so the tag is read from its
    // root.
    if (!other.gameObject().root()->compareTag("Player")) return;
    p = 1;
    if (auto* clock = scene().findObjectOfType<RunClock>()) clock->goalReached();
    for (hv::GameObject* t : truck) {
        if (!refs::activeInHierarchy(t)) continue;
        refs::setEnabled(t->getComponent<hv::RouteFollower>(), false);
        break;
    }
}

void LevelComplete::update() {
    if (p != 1 || once) return;
    hideDisplay();
    handOverCamera({vehicle_cam, rotatecam});
    reportAfter(kReportDelay);
}

void LevelComplete::reflect(hv::Reflector& r) {
    r.field("once", once);
    r.field("p", p);
    auto op = r.ops(*this);
    op("aaa", &LevelComplete::aaa);
}
