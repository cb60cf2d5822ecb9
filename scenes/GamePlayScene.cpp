#include "scenes/GamePlayScene.h"

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Assets.h"
#include "platform/core/Scene.h"
#include "play/GameManager.h"
#include "play/HornKey.h"
#include "play/RunKeys.h"
#include "play/RunClock.h"
#include "play/RunEnder.h"
#include "scenes/gameplay/BuildContext.h"
#include "scenes/gameplay/CameraRig.h"
#include "scenes/gameplay/HudBuilder.h"
#include "scenes/gameplay/LevelBuilder.h"
#include "scenes/gameplay/RunLimits.h"
#include "scenes/gameplay/TruckYard.h"
#include "scenes/gameplay/WorldBuilder.h"
#include "scenes/gameplay/WorldPlacement.h"
#include "services/AdsManager.h"

namespace gd = gameplaydata;

namespace {

void readAssets(BuildContext& b) {
    b.config = gd::loadSceneConfig(hv::Assets::root() / "gameplay" / "scene.json");
    b.cargo = gd::loadCargo(hv::Assets::root() / "gameplay" / "cargo.json");
    for (int i = 1; i <= GameManager::kLevels; ++i) {
        auto file = gd::levelFile(false, i);
        b.career.push_back(gd::loadLevel(file));
        b.careerFiles.push_back(file.filename().string());
    }
    for (int i = 1; i <= GameManager::kParkingLevels; ++i) {
        auto file = gd::levelFile(true, i);
        b.parking.push_back(gd::loadLevel(file));
        b.parkingFiles.push_back(file.filename().string());
    }
}

// Every component that can end the run reports to this scene's controller,
// however deep in a level (switched on later) it sits.
void reportEndsTo(hv::Scene& scene, GameManager& gm) {
    scene.forEachObject([&gm](hv::GameObject& o) {
        for (const auto& c : o.components())
            if (auto* ender = dynamic_cast<RunEnder*>(c.get())) ender->gameManager = &gm;
    });
}

}  // namespace

// The controller's object comes first, so that its first frame (which sets
// GameManager::gm) runs before those of the components that take gm on
// theirs.
void buildGamePlayScene(hv::Scene& scene) {
    hv::GameObject& controller = scene.createObject("GameManager");
    GameManager& gm = controller.addComponent<GameManager>();
    BuildContext b(scene, gm);
    readAssets(b);
    for (std::size_t i = 0; i < gm.otherGameLinks.size(); ++i)
        gm.otherGameLinks[i] = b.config.otherGameLinks[i];

    // The sound effects play on the controller's own object, which the
    // sound switch mutes.
    gm.src =
        &controller.addComponent<hv::AudioSource>(hv::ClipLibrary::builtin().get(hv::ClipLibrary::kBeep));
    gm.src->setBus(hv::AudioBus::Interface);
    controller.addComponent<HornKey>();
    controller.addComponent<RunKeys>();
    gm.runClock = &controller.addComponent<RunClock>();

    // Requests go to the ad layer that the menu brought along; a scene loaded
    // on its own (scripts, tests) brings its own.
    scene.createObject("AdsManager").addComponent<AdsManager>();

    CameraRig::build(b);
    WorldBuilder::build(b);
    TruckYard::build(b);
    HudBuilder::build(b);
    LevelBuilder::build(b);
    WorldPlacement::place(b);
    RunLimits::build(b);
    reportEndsTo(scene, gm);
}
