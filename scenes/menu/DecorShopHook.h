#pragma once
// The seam between the menu's builder and the decoration shop. The menu
// builds an empty, hidden panel named "UpgradePanel" (MenuManager's
// `UpgradePanel`, shown by `Upgrade`) and then calls the installed shop
// builder with this site; without one it fills the panel with a placeholder
// (a title, two empty scroll lists and a back button that undoes `Upgrade`).
//
// The shop builder is expected to: add UpgradePanel (and PersistableSO) to
// `controller`, build its content inside `upgradePanel`, point
// `menu.scrollRectBanner` and `menu.scrollRectPoetry` at its two lists, and
// retexture the trucks' "bannerPanel" / "poetryPanel" children (each has a
// MeshRenderer with a material of its own) by `menu.i`.
//
// Install it once before the menu is built (registerScenes is the place):
//   setDecorShopBuilder(&buildDecorationShop);
#include <functional>
#include <vector>

#include "platform/core/Math.h"

namespace hv {
class GameObject;
class Scene;
}  // namespace hv
class MenuManager;
class MenuUi;

struct DecorShopSite {
    hv::Scene& scene;
    hv::GameObject& controller;           // the object carrying MenuManager
    MenuManager& menu;                    // camera, btnUpgrade, i, HideObjects, the scroll holds
    hv::GameObject& upgradePanel;         // the shop panel: full-screen, hidden, empty
    MenuUi& ui;                           // the menu's look, for buttons and texts
    std::vector<hv::GameObject*> trucks;  // the showroom trucks, in showroom order
};

using DecorShopBuilder = std::function<void(DecorShopSite&)>;

// nullptr puts the placeholder back.
void setDecorShopBuilder(DecorShopBuilder builder);
const DecorShopBuilder& decorShopBuilder();
// A button that acts while it is held: `press` on the way down, `release` on
// the way up (the shop's scroll buttons).
void holdButton(DecorShopSite& site, hv::GameObject& parent, const char* name, const char* label,
                hv::Vec2 pos, hv::Vec2 size, std::function<void()> press, std::function<void()> release);
// What the menu shows without a shop builder.
void buildDecorShopPlaceholder(DecorShopSite& site);
