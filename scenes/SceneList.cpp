#include "scenes/SceneList.h"

#include "platform/core/SceneManager.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"
#include "scenes/decor/DecorationShop.h"
#include "scenes/menu/DecorShopHook.h"

void registerScenes(hv::SceneManager& scenes) {
    setDecorShopBuilder(&buildDecorationShop);
    scenes.registerScene("Splash", buildSplashScene);
    scenes.registerScene("MainMenu", buildMainMenuScene);
    scenes.registerScene("GamePlay", buildGamePlayScene);
}
