// The main panel: the first panel of the menu.
#include "menu/MenuManager.h"
#include "menu/nativesharing.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/UiStyle.h"
#include "scenes/gameplay/UiKit.h"
#include "scenes/menu/MenuAssets.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/menu/MenuCoins.h"
#include "scenes/menu/MenuUi.h"

// Lays out the title, the coin display and the buttons around the screen's edges, then leaves the
// panel and two link addresses in the MenuManager. Every button except the share button is given
// the menu as its target and is named after the operation it calls there, so renaming one changes
// what a press does. The share button works through a component of its own.
void buildMainPanel(MenuBuild& b) {
    MenuUi& ui = b.ui;
    const auto& t = b.config.texts;
    auto& panel = ui.group(b.canvas, "mainPanel", true);
    b.menu.mainPanel = &panel;

    MenuUi::pin(uistyle::logo(b.scene, panel, t.title, {0, -250}, 0.85f), MenuUi::kTop);
    addCoinDisplay(b, panel);

    auto& play = ui.button(panel, "Play", "PLAY", {0, 250}, {320, 96}, b.menu);
    MenuUi::pin(play.gameObject(), MenuUi::kBottom);
    // The showroom with the decoration shop's button in reach.
    MenuUi::pin(ui.button(panel, "Garage", "GARAGE", {270, 250}, {180, 70}, b.menu, ui.theme().secondary)
                    .gameObject(),
                MenuUi::kBottom);
    UiKit::focus(panel, &play);

    const hv::Vec2 small{220, 62};
    // At x 510 a button 220 wide ends at 620, 20 short of half a 1280-wide canvas; rows 80 apart
    // leave 18 between buttons 62 high.
    auto side = [&](hv::Button& button, hv::Vec2 edge) { MenuUi::pin(button.gameObject(), edge); };
    side(ui.button(panel, "Setting", "SETTINGS", {-510, 110}, small, b.menu, ui.theme().secondary),
         MenuUi::kBottomLeft);
    side(ui.button(panel, "dailybonus", "DAILY BONUS", {-510, 190}, small, b.menu, ui.theme().secondary),
         MenuUi::kBottomLeft);
    side(ui.button(panel, "rewardedvideo", "FREE REWARDS", {-510, 270}, small, b.menu, ui.theme().video),
         MenuUi::kBottomLeft);

    // No target yet: the listener needs the sharing component, which can only be added once the
    // button exists.
    auto& share = ui.button(panel, "shareText", "SHARE", {510, 110}, small, nullptr, ui.theme().secondary);
    side(share, MenuUi::kBottomRight);
    auto& sharing = share.gameObject().addComponent<nativesharing>(b.config.links.storePage);
    sharing.subject = b.config.links.shareSubject;
    nativesharing* s = &sharing;
    share.addListener([s] { s->shareText(); });
    side(ui.button(panel, "rateus", "RATE US", {510, 190}, small, b.menu, ui.theme().secondary),
         MenuUi::kBottomRight);
    side(ui.button(panel, "moregames", "MORE GAMES", {510, 270}, small, b.menu, ui.theme().secondary),
         MenuUi::kBottomRight);

    side(ui.button(panel, "Quit", "QUIT", {-550, -310}, {150, 56}, b.menu, ui.theme().danger),
         MenuUi::kTopLeft);

    // The share component above uses the same store page, so one config entry changes both.
    b.menu.rateUsAddress = b.config.links.storePage;
    b.menu.moreGamesAddress = b.config.links.developerPage;
}
