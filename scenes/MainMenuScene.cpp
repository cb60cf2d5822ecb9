#include "scenes/MainMenuScene.h"

#include "platform/core/Scene.h"

void buildMainMenuScene(hv::Scene& scene) {
    scene.createObject("MainMenu");
}
