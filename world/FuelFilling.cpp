/*
 * Adds one frame's step to the gauge per call; without an Image it warns at start and the calls do
 * nothing.
 */
#include "world/FuelFilling.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

void FuelFilling::start() {
    fuel = gameObject().getComponent<hv::Image>();
    if (!fuel) hv::Log::warning("FuelFilling on '" + gameObject().path() + "' has no Image to fill");
}

void FuelFilling::FuelFill() {
    if (!fuel || fuel->fillAmount() > 1) return;
    fuel->setFillAmount(fuel->fillAmount() + hv::clamp01(kRate * hv::Time::deltaTime()));
    // Read back from the image, so it includes the image's own clamping.
    fuelValue = fuel->fillAmount();
}

void FuelFilling::reflect(hv::Reflector& r) {
    r.field("fuelValue", fuelValue);
    auto op = r.ops(*this);
    op("FuelFill", &FuelFilling::FuelFill);
}
