#pragma once
// What the gameplay scene's builders share while they put the scene
// together: the data read from assets, the controller they wire, and the
// objects one builder makes and another refers to.
#include <vector>

#include "platform/core/Math.h"
#include "scenes/gameplay/GameplayData.h"
#include "scenes/gameplay/UiKit.h"

namespace hv {
class GameObject;
class Scene;
class VehicleCamera;
}  // namespace hv

class GameManager;
class rotate;
class shake;

// A position or size from the data files as the engine's vector.
inline hv::Vec3 v3(const gameplaydata::Vec& v) { return {v[0], v[1], v[2]}; }

struct BuildContext {
    BuildContext(hv::Scene& s, GameManager& g) : scene(s), gm(g), ui(s) {}

    hv::Scene& scene;
    GameManager& gm;
    UiKit ui;

    gameplaydata::SceneConfig config;
    gameplaydata::CargoFile cargo;
    std::vector<gameplaydata::LevelLayout> career;   // 15
    std::vector<gameplaydata::LevelLayout> parking;  // 12
    std::vector<std::string> careerFiles, parkingFiles;

    // Made by one builder, referred to by others.
    hv::GameObject* vehicleCameraObject = nullptr;
    hv::VehicleCamera* vehicleCamera = nullptr;
    rotate* orbit = nullptr;
    shake* cameraShake = nullptr;
    std::vector<hv::GameObject*> trucks;  // jeep1..jeep4
};
