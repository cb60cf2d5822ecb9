#include "play/LevelComplete.h"

#include "camera/rotate.h"
#include "platform/core/Scene.h"
#include "platform/packages/RouteFollower.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleCamera.h"
#include "play/GameManager.h"
#include "play/RunClock.h"
#include "play/SceneRefs.h"

// Cleared when the component is created rather than on its first frame: a
// contact can arrive in the physics step between the two (a zone switched on
// around the truck), and clearing it then would leave the run waiting forever.
void LevelComplete::awake() {
    once = false;
    p = 0;
}

void LevelComplete::onTriggerEnter(hv::Collider& other) {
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
    refs::setActive(Gameplay, false);
    refs::setEnabled(vehicle_cam, false);
    refs::setEnabled(rotatecam, true);
    Invoke(&LevelComplete::aaa, kReportDelay);
    once = true;
}

void LevelComplete::aaa() {
    if (auto* gm = scene().findObjectOfType<GameManager>()) gm->LevelComplete();
}

void LevelComplete::reflect(hv::Reflector& r) {
    r.field("once", once);
    r.field("p", p);
    auto op = r.ops(*this);
    op("aaa", &LevelComplete::aaa);
}
