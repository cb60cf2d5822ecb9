/*
 * Passes trigger entries to the shared switch with snow's day entry, 2.
 */
#include "world/snowon.h"

#include "world/WeatherSwitch.h"

void snowon::onTriggerEnter(hv::Collider& other) { WeatherSwitch::pass(scene(), other, snow, skybox, 2); }
