/*
 * When the player enters the trigger, switches from the vehicle camera to another one and hands
 * the truck from physics to its route follower, cargo included. The vehicle camera's enabled state
 * doubles as the guard: once it is off, later entries return at once.
 */
#include "camera/Cameraon2.h"

#include "platform/core/GameObject.h"
#include "platform/packages/RouteFollower.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

void Cameraon2::onTriggerEnter(hv::Collider& other) {
    hv::GameObject& entering = other.gameObject();
    if (!entering.compareTag("Player") || !cmeravehicle || !cmeravehicle->enabled()) return;

    cmeravehicle->setEnabled(false);
    if (cmera) cmera->setActive(true);
    // The route is set before the follower is enabled further down.
    if (entering.getComponent<hv::VehicleController>())
        if (auto* follower = entering.getComponent<hv::RouteFollower>()) follower->setRoute(routeHolder);

    hv::GameObject* driven = nullptr;
    // The first active entry counts as the truck being driven.
    for (hv::GameObject* t : truck)
        if (t && t->activeInHierarchy()) {
            driven = t;
            break;
        }
    if (!driven) return;
    if (auto* body = driven->getComponent<hv::Rigidbody>()) body->setKinematic(true);
    if (auto* follower = driven->getComponent<hv::RouteFollower>()) follower->setEnabled(true);
    // Only the cargo of this level rides along: sets that were never loaded
    // stay where they are.
    for (hv::GameObject* piece : wood) {
        if (!piece || !piece->activeInHierarchy()) continue;
        // Made kinematic before being parented, so the pieces move with the truck and are not
        // pushed about by forces.
        for (hv::Rigidbody* body : piece->getComponentsInChildren<hv::Rigidbody>()) body->setKinematic(true);
        piece->setParent(driven);
    }
}
