#include "world/Fuel.h"

#include "camera/SceneFadeInOut.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "play/GameManager.h"
#include "play/PrefKeys.h"
#include "play/SceneRefs.h"

void Fuel::awake() { fl = this; }

void Fuel::start() {
    fuel = gameObject().getComponent<hv::Image>();
    if (!fuel)
        hv::Log::error("Fuel on '" + gameObject().path() + "' has no gauge Image: the tank cannot drain");
    gameManager = GameManager::gm;
    sceneFadeInOut = scene().findObjectOfType<SceneFadeInOut>();
}

void Fuel::onDestroy() {
    if (fl == this) fl = nullptr;
}

GameManager* Fuel::manager() {
    // The controller sets gm on its own first frame, which may come after
    // ours in scene order.
    if (!gameManager) gameManager = GameManager::gm;
    return gameManager;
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
    if (auto* gm = manager()) gm->DeactivateRigidbodies();
}

void Fuel::refill(float dt) {
    fuel->setFillAmount(fuel->fillAmount() + hv::clamp01(kRefillRate * dt));
    if (fuelimage) {
        fuelimage->setEnabled(true);
        fuelimage->setFillAmount(fuel->fillAmount());
    }
    GameManager* gm = manager();
    if (gm) gm->DeactivateRigidbodies();
    // The image clamps at 1, so a refill always lands exactly there.
    if (fuel->fillAmount() == 1) {
        if (gm) gm->ActivateRigidbodies();
        refil = false;
    }
}

void Fuel::fuelOut() {
    if (fuelOutReported) return;
    refs::setActive(refillFuel, false);
    if (sceneFadeInOut) sceneFadeInOut->sceneStarting = !sceneFadeInOut->sceneStarting;
    refs::setActive(controller, false);

    bool darkEnough = sceneFadeInOut ? sceneFadeInOut->alpha() >= kFailOpacity : true;
    if (!sceneFadeInOut && !m_warnedNoFade) {
        m_warnedNoFade = true;
        hv::Log::warning("Fuel: no SceneFadeInOut in the scene, the fuel-out is reported without a fade");
    }
    if (!darkEnough) return;
    GameManager* gm = manager();
    if (!gm) {
        hv::Log::error("Fuel: the tank is out but there is no GameManager to end the run");
    } else {
        gm->DeactivateRigidbodies();
        gm->GameOver();
    }
    fuelOutReported = true;
}

void Fuel::FuelFill() {
    hv::Prefs& prefs = *hv::Prefs::instance();
    int coins = prefs.GetInt(keys::kCoins, 0);
    if (coins < kRefillPrice) return;
    prefs.SetInt(keys::kCoins, coins - kRefillPrice);
    refil = true;
}

void Fuel::no() { askForRefill = false; }

void Fuel::show_Rewarded_Video_AD(int SceneIndex) { hv::Log::info("Rewarded Video Ad Function"); }

void Fuel::onRewardedVideoCompletedNew() {
    hv::Log::info("Rewarded Video Ad Call Back Event");
    refs::setActive(refillFuel, false);
}

bool Fuel::offerShown() const { return refs::activeInHierarchy(refillFuel) && askForRefill && !refil; }

void Fuel::pumpFilled() {
    if (!offerShown()) return;
    refillFuel->setActive(false);
    if (auto* gm = manager()) gm->ActivateRigidbodies();
}

void Fuel::reflect(hv::Reflector& r) {
    r.field("speed", speed);
    r.field("refil", refil);
    r.field("askForRefill", askForRefill);
    r.field("fuelOutReported", fuelOutReported);
    auto op = r.ops(*this);
    op("FuelFill", &Fuel::FuelFill);
    op("no", &Fuel::no);
    op("show_Rewarded_Video_AD", &Fuel::show_Rewarded_Video_AD);
    op("onRewardedVideoCompletedNew", &Fuel::onRewardedVideoCompletedNew);
}
