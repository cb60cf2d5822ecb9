/*
 * Passes trigger entries to the shared switch with rain's day entry, 1.
 */
#include "world/rainon.h"

#include "world/WeatherSwitch.h"

void rainon::onTriggerEnter(hv::Collider& other) { WeatherSwitch::pass(scene(), other, rain, skybox, 1); }
