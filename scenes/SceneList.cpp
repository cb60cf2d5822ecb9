/*
 * Registers the splash, menu and gameplay builders under the names they are loaded by, each
 * wrapped so that the graphics settings are applied before it builds.
 */
#include "scenes/SceneList.h"

#include "menu/GraphicsSettings.h"
#include "platform/core/SceneManager.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"
#include "scenes/decor/DecorationShop.h"
#include "scenes/menu/DecorShopHook.h"

namespace {

// Every scene starts with the player's graphics setting.
hv::SceneManager::Builder withGraphics(void (*build)(hv::Scene&)) {
    // Captures the function pointer by value, because the returned builder outlives this call.
    return [build](hv::Scene& scene) {
        GraphicsSettings::apply(scene);
        build(scene);
    };
}

}  // namespace

void registerScenes(hv::SceneManager& scenes) {
    setDecorShopBuilder(&buildDecorationShop);
    scenes.registerScene("Splash", withGraphics(buildSplashScene));
    scenes.registerScene("MainMenu", withGraphics(buildMainMenuScene));
    scenes.registerScene("GamePlay", withGraphics(buildGamePlayScene));
}
