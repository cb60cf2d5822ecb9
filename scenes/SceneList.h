#pragma once
// The game's scene list: 0 splash, 1 "MainMenu", 2 "GamePlay".
namespace hv {
class SceneManager;
}

void registerScenes(hv::SceneManager& scenes);
