/*
 * Tests the tag of the touching collider's own object, not of its root, so an untagged child
 * collider logs nothing.
 */
#include "world/BosstArea.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"

void BosstArea::onTriggerEnter(hv::Collider& other) {
    if (other.gameObject().compareTag("Player")) hv::Log::info("1");
}

void BosstArea::onTriggerExit(hv::Collider& other) {
    if (other.gameObject().compareTag("Player")) hv::Log::info("0");
}
