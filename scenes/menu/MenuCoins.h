#pragma once
// A coin display in the top-right corner of a panel; its text is the next
// entry of MenuManager.coins_text ("coins_text[k]"), which the menu keeps
// showing the balance.
namespace hv {
class GameObject;
}
struct MenuBuild;

void addCoinDisplay(MenuBuild& b, hv::GameObject& panel);
