/*
 * Swaps two camera objects on a Player-tagged entry; hiding `cmera2` also blocks repeat entries.
 */
#include "camera/cameraon.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

void cameraon::onTriggerEnter(hv::Collider& other) {
    if (!other.gameObject().compareTag("Player") || !cmera2 || !cmera2->activeInHierarchy()) return;
    cmera2->setActive(false);
    if (cmera) cmera->setActive(true);
}
