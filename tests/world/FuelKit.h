#pragma once
// A gameplay-like scene for the fuel components: the level controller (first,
// so that gm is set before the gauge's first frame), the fade overlay, the
// HUD gauge with its refill indicator, offer panel and controls, and the
// truck as the controller's one frozen-and-released body.
#include "TestEngine.h"
#include "ZoneKit.h"
#include "camera/SceneFadeInOut.h"
#include "platform/core/Time.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/OverlayTexture.h"
#include "play/GameManager.h"
#include "play/PrefKeys.h"
#include "world/Fuel.h"

namespace fuelkit {

inline hv::Prefs& prefs() { return *hv::Prefs::instance(); }
inline int coins() { return prefs().GetInt(keys::kCoins, 0); }
inline void setCoins(int c) { prefs().SetInt(keys::kCoins, c); }

struct FuelScene {
    float startFill;
    float overlayAlpha;
    GameManager* gm = nullptr;
    Fuel* fuel = nullptr;
    hv::Image* gauge = nullptr;
    hv::Image* indicator = nullptr;
    hv::GameObject *offer = nullptr, *controls = nullptr, *gameOver = nullptr, *truck = nullptr;
    SceneFadeInOut* fade = nullptr;
    std::function<void(FuelScene&, hv::Scene&)> extra;
    hvtest::TestEngine t;

    explicit FuelScene(float fill = 1, float alpha = 0.6f,
                       std::function<void(FuelScene&, hv::Scene&)> more = {})
        : startFill(fill), overlayAlpha(alpha), extra(std::move(more)), t([this](hv::Scene& s) {
              gm = &s.createObject("GameManager").addComponent<GameManager>();
              gameOver = &s.createObject("gameOverPanel");
              gameOver->setActive(false);
              gm->gameOverPanel = gameOver;

              auto& f = s.createObject("sceneFadeInOut");
              f.addComponent<hv::OverlayTexture>(hv::Color{0, 0, 0, overlayAlpha}).setEnabled(false);
              fade = &f.addComponent<SceneFadeInOut>();

              auto& hud = s.createObject("Canvas1");
              auto& g = s.createObject("_fuel", &hud);
              gauge = &g.addComponent<hv::Image>();
              gauge->setFillAmount(startFill);
              fuel = &g.addComponent<Fuel>();
              indicator = &s.createObject("fuelimage", &hud).addComponent<hv::Image>();
              indicator->setEnabled(false);
              offer = &s.createObject("refillFuel", &hud);
              offer->setActive(false);
              controls = &s.createObject("controller", &hud);
              fuel->fuelimage = indicator;
              fuel->refillFuel = offer;
              fuel->controller = controls;

              truck = &zonekit::body(s, "truck", "Player");
              truck->getComponent<hv::Rigidbody>()->setKinematic(false);
              truck->getComponent<hv::Rigidbody>()->setUseGravity(false);
              gm->attachRigidBodies = {truck->getComponent<hv::Rigidbody>()};
              if (extra) extra(*this, s);
          }) {}

    float fill() const { return gauge->fillAmount(); }
    bool frozen() const { return truck->getComponent<hv::Rigidbody>()->isKinematic(); }
    // Runs until the gauge is dry (at most `limit` seconds of frames).
    void runDry(float limit = 400) {
        for (int i = 0; i < int(limit * 60) && fill() > 0; ++i) t.frames(1);
        t.frames(1);
    }
};

}  // namespace fuelkit
