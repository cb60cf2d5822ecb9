#include "scenes/SplashScene.h"

#include "platform/core/Scene.h"
#include "platform/packages/SplashScreen.h"

void buildSplashScene(hv::Scene& scene) {
    auto& splash = scene.createObject("splash");
    splash.addComponent<hv::SplashScreen>();
}
