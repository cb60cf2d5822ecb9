#include "scenes/SplashScene.h"

#include "platform/core/Scene.h"
#include "platform/packages/SplashScreen.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/gameplay/UiKit.h"
#include "services/AnalyticsInitialization.h"

namespace {

// The logo: the game's name over a small flat truck, on the menu's dark
// blue. Plain rectangles and text, so that it costs nothing to draw first.
hv::GameObject& logo(hv::Scene& scene) {
    UiKit ui(scene);
    hv::GameObject& c = ui.canvas("logo", 0, false);
    hv::GameObject& bg = ui.rect(c, "background", UiKit::kCentre, {0, 0}, {1280, 720});
    bg.getComponent<hv::RectTransform>()->stretch();
    bg.addComponent<hv::Image>(hv::Color{0.07f, 0.09f, 0.14f, 1});

    const hv::Color body{0.95f, 0.62f, 0.12f, 1}, cab{0.85f, 0.25f, 0.15f, 1}, dark{0.12f, 0.12f, 0.14f, 1};
    ui.image(c, "load", UiKit::kCentre, {-30, -110}, {200, 90}, body);
    ui.image(c, "cab", UiKit::kCentre, {110, -95}, {70, 60}, cab);
    ui.image(c, "window", UiKit::kCentre, {118, -108}, {40, 24}, {0.6f, 0.8f, 0.95f, 1});
    ui.image(c, "chassis", UiKit::kCentre, {10, -58}, {280, 14}, dark);
    for (float x : {-95.f, -45.f, 110.f}) ui.image(c, "wheel", UiKit::kCentre, {x, -46}, {34, 34}, dark);

    ui.label(c, "title", "HAULVARN", UiKit::kCentre, {0, 40}, {900, 110}, 84);
    auto& tagline = ui.label(c, "tagline", "cargo trucks", UiKit::kCentre, {0, 110}, {900, 50}, 28);
    tagline.setColor({0.75f, 0.8f, 0.88f, 1});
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
}
