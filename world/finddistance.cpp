#include "world/finddistance.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

void finddistance::update() {
    // Without a truck in the scene (between trucks, in a cut-scene) the last
    // placement seen is kept.
    if (hv::GameObject* player = scene().findWithTag("Player")) other = &player->transform();
    if (!other || !man) return;
    bool near = hv::Vec3::distance(other->position(), man->transform().position()) <= kShowDistance;
    if (man->activeSelf() != near) man->setActive(near);
}
