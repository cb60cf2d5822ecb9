/*
 * Recomputes the lock's visibility from the stored progress on each update; without the child or
 * the store nothing changes.
 */
#include "menu/ModeLockBadge.h"

#include "platform/core/GameObject.h"
#include "platform/store/Prefs.h"
#include "play/Progression.h"

void ModeLockBadge::update() {
    hv::GameObject* lock = gameObject().find("lock");
    auto* prefs = hv::Prefs::instance();
    if (lock && prefs) lock->setActive(!Progression::shipped().opens(m_mode, *prefs));
}
