/*
 * Shows the vehicle's speed as a whole number on a text and as a share of top speed on a bar,
 * finding the player's vehicle again whenever the current one is missing or inactive.
 */
#include "platform/vehicle/Speedometer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"

namespace hv {

void Speedometer::update() {
    if (!vehicle || !vehicle->isActiveAndEnabled()) vehicle = VehicleController::findPlayer(scene());
    float kmh = vehicle ? std::abs(vehicle->speedKmh()) : 0.f;
    // Below half a km/h the truck stands (the parking brake lets it rock).
    int now = kmh < 0.5f ? 0 : int(std::lround(kmh));
    // m_shown starts at -1, so the first update writes the text even for a speed of 0; after that
    // only a changed number does.
    if (now != m_shown) {
        m_shown = now;
        if (reading) reading->setText(std::to_string(now));
    }
    if (bar && vehicle) bar->setFillAmount(float(now) / std::max(1.f, vehicle->tuning.topSpeedKmh));
}

void Speedometer::reflect(Reflector& r) { r.field("kmh", m_shown); }

}  // namespace hv
