// The "MainMenu" scene: the showroom stage, the menu's controller and every
// panel of the menu, built from assets/menu.json. Objects are named after
// the controller fields that refer to them and buttons after the operation
// they call (see scenes/menu/MenuBuild.h for the parts).
#include "scenes/MainMenuScene.h"

#include "menu/MenuManager.h"
#include "menu/SaveWarning.h"
#include "menu/musiccontrol.h"
#include "menu/soundcontrol.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "scenes/menu/MenuAssets.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/menu/MenuUi.h"
#include "services/AdsManager.h"
#include "services/RewardVideoManager.h"

void buildMainMenuScene(hv::Scene& scene) {
    const menuassets::MenuConfig& config = menuassets::menuConfig();
    const hv::ClipLibrary& clips = hv::ClipLibrary::builtin();

    // The ad layer first: on the first visit its set-up is the first of the
    // scene's first frames. On later visits the surviving layer serves and
    // this one stays idle.
    scene.createObject("AdsManager").addComponent<AdsManager>();

    auto& controller = scene.createObject("MainMenu");
    auto& menu = controller.addComponent<MenuManager>();
    auto& rewards = controller.addComponent<RewardVideoManager>();
    controller.addComponent<SaveWarning>();

    scene.createObject("EventSystem").addComponent<hv::EventSystem>();

    // The sound switch's first frame comes before the music switch's: with
    // sound off every source is muted at volume 0 (music included, which
    // stays silent whatever the music switch then does), and with sound on
    // the music switch still has the last word on the music.
    auto& soundObject = scene.createObject("buttonSound");
    auto& click = soundObject.addComponent<hv::AudioSource>(clips.get(hv::ClipLibrary::kClick));
    click.setBus(hv::AudioBus::Interface);
    auto& sound = soundObject.addComponent<soundcontrol>();
    auto& musicObject = scene.createObject("menuMusic");
    musicObject.addComponent<hv::AudioSource>(clips.menuMusic() ? clips.menuMusic() : nullptr, true, true)
        .setBus(hv::AudioBus::Music);
    auto& music = musicObject.addComponent<musiccontrol>();

    auto& canvas = scene.createObject("MenuCanvas");
    canvas.addComponent<hv::Canvas>();
    canvas.addComponent<hv::RectTransform>().stretch();

    MenuUi ui(scene, &click);
    MenuBuild b{scene, config, ui, controller, menu, rewards, canvas, &music, &sound};
    buildMenuStage(b);
    buildMainPanel(b);
    buildShowroomPanel(b);
    buildModePanel(b);
    buildLevelGrids(b);
    buildDayNightPanel(b);
    buildUpgradePanel(b);
    buildSettingsPanel(b);
    buildOfferPanels(b);
    buildDialogs(b);
    buildLoadingPanel(b);
    buildTopDialogs(b);
}
