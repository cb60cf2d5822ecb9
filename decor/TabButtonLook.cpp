/*
 * Each late update reads the Animator's state and tints the Image on the same object, doing
 * nothing unless both are present.
 */
#include "decor/TabButtonLook.h"

#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

void TabButtonLook::lateUpdate() {
    auto* animator = gameObject().getComponent<hv::Animator>();
    auto* image = gameObject().getComponent<hv::Image>();
    if (!animator || !image) return;
    image->setColor(animator->isInState("Pressed") ? pressed : normal);
}
