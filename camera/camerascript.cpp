/*
 * Chooses the truck once in start, so a later truck switch is not noticed, then copies its local
 * position plus Offset every frame.
 */
#include "camera/camerascript.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

void camerascript::start() {
    for (hv::GameObject* t : {truck1, truck2, truck3})
        if (t && t->activeInHierarchy()) {
            mainObj = t;
            break;
        }
}

void camerascript::update() {
    if (mainObj) transform().setLocalPosition(mainObj->transform().localPosition() + Offset);
}
