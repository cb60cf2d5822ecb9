#include "scenes/SplashScene.h"

#include "platform/core/Scene.h"
#include "platform/packages/SplashScreen.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/UiStyle.h"
#include "scenes/gameplay/UiKit.h"
#include "services/AnalyticsInitialization.h"

namespace {

// The logo on the menu's dark blue, drawn by code like the rest of the
// interface: it costs nothing to show first.
hv::GameObject& logo(hv::Scene& scene) {
    UiKit ui(scene);
    hv::GameObject& c = ui.canvas("logo", 0, false);
    hv::GameObject& bg = ui.rect(c, "background", UiKit::kCentre, {0, 0}, {1280, 720});
    bg.getComponent<hv::RectTransform>()->stretch();
    bg.addComponent<hv::Image>(hv::Color{0.07f, 0.09f, 0.14f, 1});
    uistyle::logo(scene, c, "HAULVARN", {0, -20});
    auto& tagline = ui.label(c, "tagline", "cargo trucks", UiKit::kCentre, {0, 110}, {900, 50}, 28);
    tagline.setColor(uistyle::kMutedText);
    uistyle::title(tagline);
    return c;
}

// The analytics start-up check runs once per start of the game: its object
// comes with the first scene and survives every load after it, so the menu
// and the runs never start it again, nor does a second visit to this scene.
void analyticsStartUp(hv::Scene& scene) {
    if (scene.findObjectOfType<AnalyticsInitialization>()) return;
    auto& o = scene.createObject("AnalyticsInitialization");
    o.addComponent<AnalyticsInitialization>();
    o.dontDestroyOnLoad();
}

}  // namespace

void buildSplashScene(hv::Scene& scene) {
    analyticsStartUp(scene);
    auto& splash = scene.createObject("splash");
    splash.addComponent<hv::SplashScreen>().logo = &logo(scene);
    // No panel to focus here; it takes the window's keys (F11).
    scene.createObject("EventSystem").addComponent<hv::EventSystem>();
}
