#pragma once
// What the parts of the main-menu builder share while they build: the scene,
// its content, the UI kit, the controller's components and the canvas. Each
// build step creates its objects and wires the controller's fields; steps
// run in draw order (later panels over earlier ones).
namespace hv {
class GameObject;
class Scene;
struct Vec3;
}  // namespace hv
namespace menuassets {
struct MenuConfig;
}
class MenuManager;
class MenuUi;
class RewardVideoManager;
class musiccontrol;
class soundcontrol;

struct MenuBuild {
    hv::Scene& scene;
    const menuassets::MenuConfig& config;
    MenuUi& ui;
    hv::GameObject& controller;  // carries MenuManager and RewardVideoManager
    MenuManager& menu;
    RewardVideoManager& rewards;
    hv::GameObject& canvas;  // the menu's root canvas
    musiccontrol* music = nullptr;
    soundcontrol* sound = nullptr;
};

// The 3D showroom: surroundings, stage, the four trucks, the circling camera
// with its poses, light and sky.
void buildMenuStage(MenuBuild& b);
// The depot yard round the stage, into the surroundings' `environment`.
void buildDepotYard(MenuBuild& b, hv::GameObject& environment, hv::Vec3 stage);
// Main panel: play, settings, daily bonus, offers, share, rate, more games, quit.
void buildMainPanel(MenuBuild& b);
// The showroom's panel and the container shown with it.
void buildShowroomPanel(MenuBuild& b);
// Mode panel with its four mode buttons.
void buildModePanel(MenuBuild& b);
// Career, time-trial and parking grids.
void buildLevelGrids(MenuBuild& b);
// Day/night choice.
void buildDayNightPanel(MenuBuild& b);
// The decoration shop's panel (see DecorShopHook.h).
void buildUpgradePanel(MenuBuild& b);
// Settings with the control toggles and the music and sound switches.
void buildSettingsPanel(MenuBuild& b);
// The offer panel and the daily-bonus panel.
void buildOfferPanels(MenuBuild& b);
// Mode warnings, night warning, wrong-truck dialogs, truck-4 information.
void buildDialogs(MenuBuild& b);
// Loading panel with its dots.
void buildLoadingPanel(MenuBuild& b);
// Quit dialog and the reward result panel (over everything).
void buildTopDialogs(MenuBuild& b);
