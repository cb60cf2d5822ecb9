// The main panel: the first panel of the menu.
#include "menu/MenuManager.h"
#include "menu/nativesharing.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/menu/MenuAssets.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/menu/MenuCoins.h"
#include "scenes/menu/MenuUi.h"

void buildMainPanel(MenuBuild& b) {
    MenuUi& ui = b.ui;
    const auto& t = b.config.texts;
    auto& panel = ui.group(b.canvas, "mainPanel", true);
    b.menu.mainPanel = &panel;

    ui.text(panel, "title", t.title, {0, -250}, {900, 110}, 72);
    addCoinDisplay(b, panel);

    ui.button(panel, "Play", "PLAY", {0, 250}, {320, 96}, b.menu);
    // Straight to the decoration shop of the shown truck.
    ui.button(panel, "NextLevel", "GARAGE", {270, 250}, {180, 70}, b.menu, ui.theme().secondary);

    const hv::Vec2 small{220, 62};
    ui.button(panel, "Setting", "SETTINGS", {-510, 110}, small, b.menu, ui.theme().secondary);
    ui.button(panel, "dailybonus", "DAILY BONUS", {-510, 190}, small, b.menu, ui.theme().secondary);
    ui.button(panel, "rewardedvideo", "FREE REWARDS", {-510, 270}, small, b.menu, ui.theme().video);

    auto& share = ui.button(panel, "shareText", "SHARE", {510, 110}, small, nullptr, ui.theme().secondary);
    auto& sharing = share.gameObject().addComponent<nativesharing>(b.config.links.storePage);
    sharing.subject = b.config.links.shareSubject;
    nativesharing* s = &sharing;
    share.addListener([s] { s->shareText(); });
    ui.button(panel, "rateus", "RATE US", {510, 190}, small, b.menu, ui.theme().secondary);
    ui.button(panel, "moregames", "MORE GAMES", {510, 270}, small, b.menu, ui.theme().secondary);

    ui.button(panel, "Quit", "QUIT", {-550, -310}, {150, 56}, b.menu, ui.theme().danger);

    b.menu.rateUsAddress = b.config.links.storePage;
    b.menu.moreGamesAddress = b.config.links.developerPage;
}
