/*
 * Fills the menu's hidden upgrade panel, either through a shop builder installed beforehand or
 * with a plain placeholder shop. The builder sits in one process-wide slot that buildUpgradePanel
 * reads once, so installing another later leaves a finished panel unchanged. The placeholder hands
 * its lists to MenuManager and points its buttons back at it.
 */
#include "scenes/menu/DecorShopHook.h"

#include "menu/MenuManager.h"
#include "menu/RotateAroundCar.h"
#include "menu/ScrollHoldButton.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/menu/MenuAssets.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/menu/MenuUi.h"

namespace {

// Built on first use, so a builder can be installed even during static initialisation. It starts
// empty, which selects the placeholder.
DecorShopBuilder& installed() {
    static DecorShopBuilder builder;
    return builder;
}

// A scroll view with an empty content list taller than the view.
hv::ScrollRect& list(DecorShopSite& site, hv::GameObject& parent, const char* name, hv::Vec2 pos) {
    auto& view = site.ui.box(parent, name, pos, {190, 300}, {0, 0, 0, 0.3f}, true);
    auto& content = site.scene.createObject("content", &view);
    content.addComponent<hv::RectTransform>(hv::Vec2{0.5f, 0}, hv::Vec2{0, 300}, hv::Vec2{190, 600},
                                            hv::Vec2{0.5f, 0});
    return view.addComponent<hv::ScrollRect>(&content);
}

}  // namespace

void holdButton(DecorShopSite& site, hv::GameObject& parent, const char* name, const char* label,
                hv::Vec2 pos, hv::Vec2 size, std::function<void()> press, std::function<void()> release) {
    auto& o = site.ui.box(parent, name, pos, size, site.ui.theme().secondary);
    o.addComponent<ScrollHoldButton>(std::move(press), std::move(release));
    site.ui.text(o, "label", label, {0, 0}, size, 22);
}

void setDecorShopBuilder(DecorShopBuilder builder) { installed() = std::move(builder); }
const DecorShopBuilder& decorShopBuilder() { return installed(); }

void buildDecorShopPlaceholder(DecorShopSite& site) {
    MenuUi& ui = site.ui;
    MenuManager* m = &site.menu;
    hv::GameObject& shop = site.upgradePanel;
    // The shop's side of the screen; its controls are the panel's own
    // children, placed over this box.
    const hv::Vec2 at{380, -20};
    // Offsets count from `at`: place(-110, 0) gives (270, -20) and place(110, 0) gives (490, -20),
    // so lists 190 wide leave a gap of 30.
    auto place = [at](float x, float y) { return hv::Vec2{at.x + x, at.y + y}; };
    ui.box(shop, "shop", at, {460, 500}, ui.theme().panel, true);
    ui.text(shop, "title", "DECORATION SHOP", place(0, -215), {440, 50}, 32);

    m->scrollRectBanner = &list(site, shop, "scrollRectBanner", place(-110, 0));
    m->scrollRectPoetry = &list(site, shop, "scrollRectPoetry", place(110, 0));
    holdButton(site, shop, "bannerDown", "DOWN", place(-110, 185), {90, 50},
               hv::OpCall(*m, "Scroll_Down_Banner"), hv::OpCall(*m, "Scroll_Up_Banner"));
    // Press runs the first call and release the second: Scroll_Down and Scroll_Up name the
    // button's state, and the ending gives the direction.
    holdButton(site, shop, "poetryUp", "UP", place(60, 185), {90, 50},
               hv::OpCall(*m, "Scroll_Down_Poetry_UpWard"), hv::OpCall(*m, "Scroll_Up_Poetry_UpWard"));
    holdButton(site, shop, "poetryDown", "DOWN", place(160, 185), {90, 50},
               hv::OpCall(*m, "Scroll_Down_Poetry_DownWard"), hv::OpCall(*m, "Scroll_Up_Poetry_DownWard"));

    // Leaving the shop undoes what Upgrade did.
    hv::GameObject* panel = &shop;
    // The handler outlives this call but the site is a local of buildUpgradePanel, so it captures
    // pointers to the manager and panel, not the site.
    ui.button(
        shop, "Back", "BACK", place(0, 235), {160, 50},
        [m, panel] {
            panel->setActive(false);
            m->returnFromUpgrade();
        },
        ui.theme().danger);
}

void buildUpgradePanel(MenuBuild& b) {
    auto& panel = b.ui.group(b.canvas, "UpgradePanel", false);
    b.menu.UpgradePanel = &panel;
    // The site copies the truck list, so b.menu.trucks must be filled by now.
    DecorShopSite site{b.scene, b.controller, b.menu, panel, b.ui, b.menu.trucks};
    if (const auto& builder = decorShopBuilder())
        builder(site);
    else
        buildDecorShopPlaceholder(site);
}
