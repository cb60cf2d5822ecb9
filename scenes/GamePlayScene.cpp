#include "scenes/GamePlayScene.h"

#include "platform/core/Scene.h"

void buildGamePlayScene(hv::Scene& scene) {
    scene.createObject("GamePlay");
}
