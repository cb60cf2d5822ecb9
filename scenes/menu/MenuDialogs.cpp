// The dialogs of the menu: the three locked-mode warnings (with their coin
// and video offers), the night warning, the two wrong-truck dialogs, truck
// 4's information panel, and, over everything, the quit dialog and the
// reward result panel.
#include <string>

#include "menu/Loadiing.h"
#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "scenes/gameplay/UiKit.h"
#include "scenes/menu/MenuAssets.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/menu/MenuUi.h"
#include "services/RewardVideoManager.h"

namespace {

// A dialog with a message; its buttons are added by the caller.
hv::GameObject& messageDialog(MenuBuild& b, const char* name, const std::string& message) {
    auto& dlg = b.ui.modal(b.canvas, name, {780, 380});
    b.ui.text(dlg, "message", message, {0, -90}, {740, 130}, 28);
    return dlg;
}

hv::Button& closeButton(MenuBuild& b, hv::GameObject& dlg, hv::Vec2 pos) {
    hv::GameObject* d = &dlg;
    return b.ui.button(
        dlg, "close", "CLOSE", pos, {180, 56}, [d] { d->setActive(false); }, b.ui.theme().danger);
}

// `buy`: the MenuManager purchase; `video`: the RewardVideoManager request.
hv::GameObject& modeWarning(MenuBuild& b, const char* name, const std::string& message, const char* buy,
                            int price, const char* video) {
    auto& dlg = messageDialog(b, name, message);
    auto& coins = b.ui.button(dlg, buy, "UNLOCK FOR " + std::to_string(price), {-180, 50}, {320, 70}, b.menu);
    b.ui.button(dlg, video, "WATCH VIDEOS", {180, 50}, {320, 70}, b.rewards, b.ui.theme().video);
    UiKit::focus(dlg, &coins, &closeButton(b, dlg, {0, 140}));
    return dlg;
}

}  // namespace

void buildDialogs(MenuBuild& b) {
    const auto& t = b.config.texts;

    b.menu.ParkingModeWarningDlg = &modeWarning(b, "ParkingModeWarningDlg", t.parkingLocked, "parkingmodebuy",
                                                MenuManager::kParkingModePrice, "RewardParking");
    b.menu.TimeTrailModeWarningDlg =
        &modeWarning(b, "TimeTrailModeWarningDlg", t.timeTrialLocked, "timemodebuy",
                     MenuManager::kTimeModePrice, "RewardTimeTrial");
    b.menu.FreeModeWarningDlg = &modeWarning(b, "FreeModeWarningDlg", t.freeModeLocked, "freemodebuy",
                                             MenuManager::kFreeModePrice, "RewardFreeMode");

    auto& night = messageDialog(b, "NightModeWarningDlg", t.nightLocked);
    auto& watch = b.ui.button(night, "RewardNightMode", "WATCH A VIDEO", {0, 50}, {340, 70}, b.rewards,
                              b.ui.theme().video);
    UiKit::focus(night, &watch, &closeButton(b, night, {0, 140}));
    b.menu.NightModeWarningDlg = &night;

    // Another truck, or back to the grid.
    auto wrongTruck = [&](const char* name, const std::string& message) {
        auto& dlg = messageDialog(b, name, message);
        auto& change = b.ui.button(dlg, "levelfour", "CHANGE TRUCK", {-120, 60}, {320, 70}, b.menu);
        UiKit::focus(dlg, &change, &closeButton(b, dlg, {200, 60}));
        return &dlg;
    };
    b.menu.truckfourpanel = wrongTruck("truckfourpanel", t.needTruckFour);
    b.menu.truckfourpanel2 = wrongTruck("truckfourpanel2", t.needSmallTruck);

    auto& info = messageDialog(b, "openTruck_at_8", t.truckFourInfo);
    auto& ok = closeButton(b, info, {0, 100});
    UiKit::focus(info, &ok, &ok);
    b.menu.openTruck_at_8 = &info;
}

void buildLoadingPanel(MenuBuild& b) {
    MenuUi& ui = b.ui;
    auto& panel = ui.group(b.canvas, "loading", false);
    // The menu's deep blue, darker to the foot, under the logo.
    auto& backdrop = panel.addComponent<hv::Image>(hv::Color{0.07f, 0.1f, 0.2f, 1});
    hv::ImageStyle deep;
    deep.shade = 0.7f;
    backdrop.setStyle(deep);
    backdrop.setRaycastTarget(true);
    UiKit::focus(panel, nullptr);
    // Below the top 250 pixels, where the rectangle banner shows.
    uistyle::logo(b.scene, panel, b.config.texts.title, {0, 10}, 0.7f);
    ui.text(panel, "caption", b.config.texts.loading, {0, 120}, {600, 80}, 48);
    auto& loader = panel.addComponent<Loadiing>();
    for (int k = 0; k < b.config.loadingDots; ++k) {
        float x = (k - (b.config.loadingDots - 1) / 2.f) * 44;
        auto& dot = ui.box(panel, "dots[" + std::to_string(k) + "]", {x, 190}, {24, 24}, uistyle::kGold);
        uistyle::dot(*dot.getComponent<hv::Image>());
        dot.setActive(false);
        loader.dots.push_back(&dot);
    }
    b.menu.loading = &panel;
}

void buildTopDialogs(MenuBuild& b) {
    MenuUi& ui = b.ui;

    auto& quit = ui.modal(b.canvas, "quit", {640, 320});
    ui.text(quit, "question", b.config.texts.quitQuestion, {0, -60}, {600, 80}, 34);
    auto& yes = ui.button(quit, "quityes", "YES", {-130, 70}, {200, 70}, b.menu, ui.theme().danger);
    // The back key answers no.
    UiKit::focus(quit, &yes, &ui.button(quit, "quitno", "NO", {130, 70}, {200, 70}, b.menu));
    b.menu.quit = &quit;

    auto& result = ui.modal(b.canvas, "achieveRewardedPanel", {700, 320});
    b.rewards.achieveRewardedPanel = &result;
    b.rewards.achievedRewardText = &ui.text(result, "achievedRewardText", "", {0, -50}, {660, 110}, 32);
    // Nothing else dismisses the result panel.
    hv::GameObject* r = &result;
    auto& ok = ui.button(result, "close", "OK", {0, 95}, {200, 64}, [r] { r->setActive(false); });
    UiKit::focus(result, &ok, &ok);
}
