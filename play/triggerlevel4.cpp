/*
 * Opens a level's goal on entry; no latch is kept, so a further entry repeats the steps, and
 * without a GameManager the SpawnCargo call is skipped.
 */
#include "play/triggerlevel4.h"

#include "platform/physics/Collider.h"
#include "play/GameManager.h"
#include "play/RunServices.h"
#include "play/SceneRefs.h"

void triggerlevel4::onTriggerEnter(hv::Collider& other) {
    if (other.gameObject().compareTag("Player")) refs::setActive(offf, false);
    RunServices::hideMinimapMarker(scene());
    refs::setActive(onnn, true);
    refs::setActive(arrowoff, false);
    refs::setActive(levelCompleteBox, true);
    if (GameManager::gm) GameManager::gm->SpawnCargo(true);
}
