#include "scenes/SceneList.h"

#include "platform/core/SceneManager.h"
#include "scenes/GamePlayScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/SplashScene.h"

void registerScenes(hv::SceneManager& scenes) {
    scenes.registerScene("Splash", buildSplashScene);
    scenes.registerScene("MainMenu", buildMainMenuScene);
    scenes.registerScene("GamePlay", buildGamePlayScene);
}
