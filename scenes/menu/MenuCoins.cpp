/*
 * Builds a pinned box with a coin icon, a caption and an amount, then registers the amount with
 * the menu manager. Each call adds another display.
 */
#include "scenes/menu/MenuCoins.h"

#include <string>

#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "scenes/UiStyle.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/menu/MenuUi.h"

void addCoinDisplay(MenuBuild& b, hv::GameObject& panel) {
    MenuUi& ui = b.ui;
    auto& box = ui.box(panel, "coins", {500, -310}, {240, 60}, ui.theme().panel);
    MenuUi::pin(box, MenuUi::kTopRight);
    uistyle::icon(b.scene, box, hv::Glyph::Coin, {-92, 0}, 34, uistyle::kGold);
    ui.text(box, "caption", "COINS", {-38, 0}, {72, 50}, 18).setColor(uistyle::kMutedText);
    // The index is the list's size before the push below, so the first display is "coins_text[0]".
    std::string name = "coins_text[" + std::to_string(b.menu.coins_text.size()) + "]";
    auto& amount = ui.text(box, name, "0", {58, 0}, {116, 50}, 30);
    amount.setColor(uistyle::kGold);
    b.menu.coins_text.push_back(&amount);
}
