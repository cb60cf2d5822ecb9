/*
 * Holds the player's truck at a trigger and shows the panel for the stored level, which takeLevel
 * reads together with claiming the static pointer.
 */
#include "world/initialscript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "play/RunSelection.h"
#include "play/SceneRefs.h"

void initialscript::start() { takeLevel(); }

void initialscript::takeLevel() {
    initials = this;
    // With no stored level the index falls back to 0.
    n = RunSelection::read().level.value_or(0);
}

void initialscript::onTriggerEnter(hv::Collider& other) {
    hv::GameObject& o = other.gameObject();
    if (!o.compareTag("Player")) return;
    // A truck already inside when the zone appears is reported before the
    // zone's first frame.
    if (!isStarted()) takeLevel();
    hv::Log::info("Player is triggered");
    if (auto* body = o.getComponent<hv::Rigidbody>()) body->setKinematic(true);
    refs::setActive(refs::numbered(instruction, n, "instruction"), true);
}

void initialscript::onDestroy() {
    // Another instance may have claimed the pointer since, so only its current holder clears it.
    if (initials == this) initials = nullptr;
}
