/*
 * Sells fuel over time as a small state machine in `i`. The trigger callbacks set the state,
 * update moves the bar to suit, and the bar's ends decide what follows: empty returns to idle,
 * full calls complete, which fills and charges or backs out through stop.
 */
#include "world/pumpscript.h"

#include "platform/audio/AudioSource.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/Collider.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "play/PrefKeys.h"
#include "play/SceneRefs.h"
#include "world/Fuel.h"

namespace {
int coins() { return hv::Prefs::instance()->GetInt(keys::kCoins, 0); }
}  // namespace

void pumpscript::onTriggerEnter(hv::Collider& other) {
    if (coins() < kPrice || !other.gameObject().compareTag("Player")) return;
    refs::setActive(imgparent, true);
    refs::setEnabled(img, true);
    i = 1;
}

// Any body leaving counts, not only the truck: a car passing through the
// pump while the truck stands in it also starts the drain.
void pumpscript::onTriggerExit(hv::Collider& other) { i = 2; }

void pumpscript::update() {
    // Handled ahead of the bar check, so the sound follows the state even with no bar set.
    if (auto* sound = gameObject().getComponent<hv::AudioSource>()) {
        if (i == 1 && !sound->isPlaying()) sound->play();
        if (i != 1 && sound->isPlaying()) sound->stop();
    }
    if (!img) return;
    // Entering again while the bar drains resumes from what is left: a bar at 0.5 needs about 63
    // more frames to fill, or 25 to empty.
    if (i == 1) img->setFillAmount(img->fillAmount() + kFillStep);
    if (i == 2) img->setFillAmount(img->fillAmount() - kDrainStep);
    // The bar clamps to 0..1, so both ends are reached exactly.
    if (img->fillAmount() == 0) {
        refs::setActive(imgparent, false);
        img->setEnabled(false);
        i = 0;
    }
    if (img->fillAmount() == 1) complete();
}

// Uses `img` unchecked: update returns before complete when it is null.
void pumpscript::stop() {
    refs::setActive(imgparent, false);
    img->setEnabled(false);
    img->setFillAmount(0);
    i = 0;
}

void pumpscript::complete() {
    hv::Prefs& prefs = *hv::Prefs::instance();
    int balance = prefs.GetInt(keys::kCoins, 0);
    if (balance < kPrice) {
        hv::Log::info("pump: fewer than " + std::to_string(kPrice) + " coins, no fuel given");
        stop();
        return;
    }
    Fuel* tank = Fuel::fl;
    if (!tank || !tank->fuel) {
        hv::Log::warning("pump: no fuel gauge in the scene, nothing filled or charged");
        stop();
        return;
    }
    if (tank->fuel->fillAmount() < 1) tank->fuel->setFillAmount(1);
    // Emptying the bar here keeps the next update from finding it full and charging again.
    stop();
    prefs.SetInt(keys::kCoins, balance - kPrice);
    tank->pumpFilled();
}

void pumpscript::reflect(hv::Reflector& r) { r.field("i", i); }
