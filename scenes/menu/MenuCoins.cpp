#include "scenes/menu/MenuCoins.h"

#include <string>

#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/menu/MenuUi.h"

void addCoinDisplay(MenuBuild& b, hv::GameObject& panel) {
    MenuUi& ui = b.ui;
    auto& box = ui.box(panel, "coins", {500, -310}, {240, 60}, ui.theme().panel);
    MenuUi::pin(box, MenuUi::kTopRight);
    ui.text(box, "caption", "COINS", {-70, 0}, {90, 50}, 20);
    std::string name = "coins_text[" + std::to_string(b.menu.coins_text.size()) + "]";
    b.menu.coins_text.push_back(&ui.text(box, name, "0", {40, 0}, {140, 50}, 30));
}
