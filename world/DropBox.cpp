/*
 * Turns the truck's entry into a refill request, a hidden marker and an opened goal. Without a
 * Fuel only the refill is lost: the marker and the goal still follow.
 */
#include "world/DropBox.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "play/RunServices.h"
#include "play/SceneRefs.h"
#include "world/Fuel.h"

void DropBox::start() { takeFuel(); }

void DropBox::takeFuel() {
    _fuel = fuel ? fuel->getComponent<Fuel>() : nullptr;
    if (!_fuel) hv::Log::warning("DropBox on '" + gameObject().path() + "' has no Fuel to refill");
}

void DropBox::onTriggerEnter(hv::Collider& other) {
    if (!other.gameObject().compareTag("Player")) return;
    // Contacts of the frame in which the drop point appears come before its
    // first frame.
    if (!isStarted()) takeFuel();
    // Only raises the flag: Fuel::update does the filling, about 5 seconds from empty at 0.2 per
    // second, and lowers it when full.
    if (_fuel) _fuel->refil = true;
    RunServices::hideMinimapMarker(scene());
    OpenCompleteBox();
}

void DropBox::OpenCompleteBox() {
    refs::setActive(levelCompleteBox, true);
    refs::setActive(refuelTxt, false);
}

void DropBox::reflect(hv::Reflector& r) {
    auto op = r.ops(*this);
    op("OpenCompleteBox", &DropBox::OpenCompleteBox);
}
