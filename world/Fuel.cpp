/*
 * Runs the tank as a choice made each frame: update fills the gauge while refil is up and drains
 * it otherwise. FuelFill raises refil, as DropBox does from outside, and refill lowers it at a
 * full gauge. A dry tank leads to the offer or, once no has cleared askForRefill, to fuelOut.
 * Freezing and releasing the truck are skipped when runControl finds no controller.
 */
#include "world/Fuel.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "play/PrefKeys.h"
#include "play/SceneRefs.h"
#include "services/CoinsNotice.h"

void Fuel::awake() { fl = this; }

void Fuel::start() {
    fuel = gameObject().getComponent<hv::Image>();
    if (!fuel)
        hv::Log::error("Fuel on '" + gameObject().path() + "' has no gauge Image: the tank cannot drain");
}

void Fuel::onDestroy() {
    // Another Fuel may have taken fl since; clearing it unconditionally would drop that one.
    if (fl == this) fl = nullptr;
}

void Fuel::freezeTruck() {
    if (RunControl* control = runControl()) control->DeactivateRigidbodies();
}

void Fuel::update() {
    if (!fuel) return;
    float dt = hv::Time::deltaTime();
    if (refil)
        refill(dt);
    else
        consume(dt);
}

void Fuel::consume(float dt) {
    // One step takes at most a full gauge, however long the frame; at the default speed of 0.005 a
    // full tank lasts 200 seconds.
    if (fuel->fillAmount() > 0)
        fuel->setFillAmount(fuel->fillAmount() - hv::clamp01(speed * dt));
    else if (askForRefill)
        offer();
    else
        fuelOut();
    refs::setEnabled(fuelimage, refil);
}

void Fuel::offer() {
    refs::setActive(refillFuel, true);
    freezeTruck();
}

void Fuel::refill(float dt) {
    fuel->setFillAmount(fuel->fillAmount() + hv::clamp01(kRefillRate * dt));
    if (fuelimage) {
        fuelimage->setEnabled(true);
        fuelimage->setFillAmount(fuel->fillAmount());
    }
    freezeTruck();
    // The image clamps at 1, so a refill always lands exactly there.
    if (fuel->fillAmount() == 1) {
        if (RunControl* control = runControl()) control->ActivateRigidbodies();
        refil = false;
    }
}

void Fuel::fuelOut() {
    if (once) return;
    refs::setActive(refillFuel, false);
    // Asked again each frame until the overlay is dark enough; up to then the truck is not frozen
    // and the run goes on.
    bool dark = darkEnough(kFailOpacity, Darken::Flicker);
    refs::setActive(controller, false);
    if (!dark) return;
    freezeTruck();
    report();
}

void Fuel::FuelFill() {
    hv::Prefs& prefs = *hv::Prefs::instance();
    int coins = prefs.GetInt(keys::kCoins, 0);
    // Exactly the price is enough: 100 coins leave 0, while 99 bring up the notice and change
    // nothing.
    if (coins < kRefillPrice) return CoinsNotice::tooFew(kRefillPrice, coins);
    prefs.SetInt(keys::kCoins, coins - kRefillPrice);
    refil = true;
}

void Fuel::no() { askForRefill = false; }

void Fuel::show_Rewarded_Video_AD(int SceneIndex) { hv::Log::info("Rewarded Video Ad Function"); }

void Fuel::onRewardedVideoCompletedNew() {
    hv::Log::info("Rewarded Video Ad Call Back Event");
    refs::setActive(refillFuel, false);
}

// A running refill does not count as an offer even if the panel is still up, so pumpFilled cannot
// release the truck in the middle of it.
bool Fuel::offerShown() const { return refs::activeInHierarchy(refillFuel) && askForRefill && !refil; }

void Fuel::pumpFilled() {
    if (!offerShown()) return;
    refillFuel->setActive(false);
    if (RunControl* control = runControl()) control->ActivateRigidbodies();
}

void Fuel::reflect(hv::Reflector& r) {
    r.field("speed", speed);
    r.field("refil", refil);
    r.field("askForRefill", askForRefill);
    r.field("fuelOutReported", once);  // the latch, by the name scripts know
    auto op = r.ops(*this);
    op("FuelFill", &Fuel::FuelFill);
    op("no", &Fuel::no);
    op("show_Rewarded_Video_AD", &Fuel::show_Rewarded_Video_AD);
    op("onRewardedVideoCompletedNew", &Fuel::onRewardedVideoCompletedNew);
}
