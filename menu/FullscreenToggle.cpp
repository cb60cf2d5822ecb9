/*
 * Copies the screen's fullscreen state into the toggle each update, without notifying its change
 * handlers.
 */
#include "menu/FullscreenToggle.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Toggle.h"

void FullscreenToggle::update() {
    if (auto* toggle = gameObject().getComponent<hv::Toggle>())
        toggle->setIsOnWithoutNotify(hv::Screen::fullscreen());
}
