// The truck showroom's panel: the truck's name, next and previous, select,
// the decoration-shop button, the lock overlays of trucks 2 to 4 with their
// buy buttons, and the container shown together with the showroom.
#include <string>

#include "menu/MenuManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "scenes/gameplay/UiKit.h"
#include "scenes/menu/MenuAssets.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/menu/MenuCoins.h"
#include "scenes/menu/MenuUi.h"
#include "services/RewardVideoManager.h"

namespace {

// A locked truck's overlay: what unlocks it and the buttons that do.
hv::GameObject& lockOverlay(MenuBuild& b, hv::GameObject& panel, int k, const std::string& message) {
    // Spans y 220 to 350, just under the truck's name, which ends at 212; its sides stay clear of
    // the select and decorate buttons.
    auto& o = b.ui.box(panel, "lockImage[" + std::to_string(k) + "]", {0, 285}, {600, 130},
                       b.ui.theme().panel, true);
    b.ui.text(o, "message", message, {0, -38}, {580, 44}, 24);
    // All the overlays share this one spot, so they start hidden and no more than one should show
    // at a time.
    o.setActive(false);
    return o;
}

}  // namespace

// Makes two sibling groups under the canvas: one holds just the coin display, the other everything
// else. Because they are siblings, hiding one does not hide the other. The MenuManager receives
// pointers to both and to the parts it refers to later.
void buildShowroomPanel(MenuBuild& b) {
    MenuUi& ui = b.ui;
    const auto& t = b.config.texts;

    auto& selection = ui.group(b.canvas, "selectionMenu", false);
    addCoinDisplay(b, selection);
    b.menu.selectionMenu = &selection;

    auto& panel = ui.group(b.canvas, "TruckSelection", false);
    b.menu.TruckSelection = &panel;
    MenuUi::pin(ui.text(panel, "title", t.showroomTitle, {0, -300}, {700, 70}, 40).gameObject(),
                MenuUi::kTop);
    auto& back = ui.button(panel, "truckBack", "BACK", {-550, -310}, {150, 56}, b.menu, ui.theme().secondary);
    MenuUi::pin(back.gameObject(), MenuUi::kTopLeft);

    // The field holds the text's game object, not the text itself, so changing the name means
    // getting the component from it first. It starts on the first truck's name.
    b.menu.TruckNameText =
        &ui.text(panel, "TruckNameText", MenuManager::kTruckNames[0], {0, 180}, {600, 64}, 44).gameObject();
    MenuUi::pin(*b.menu.TruckNameText, MenuUi::kBottom);
    // These buttons are named after the fields that refer to them.
    auto call = [&](const char* op) { return hv::OpCall(b.menu, op); };
    b.menu.btnPrevious =
        &ui.button(panel, "btnPrevious", "<", {-560, 0}, {110, 110}, call("truckChangePrevious"))
             .gameObject();
    b.menu.btnNext =
        &ui.button(panel, "btnNext", ">", {560, 0}, {110, 110}, call("truckChangeNext")).gameObject();
    auto& select = ui.button(panel, "slect", "SELECT", {490, 300}, {240, 84}, call("select"));
    b.menu.slect = &select.gameObject();
    // Pinning goes through the menu's fields, so it has to follow the assignments above.
    MenuUi::pin(*b.menu.btnPrevious, MenuUi::kLeft);
    MenuUi::pin(*b.menu.btnNext, MenuUi::kRight);
    MenuUi::pin(*b.menu.slect, MenuUi::kBottomRight);
    UiKit::focus(panel, &select);

    auto& upgrade = ui.button(panel, "btnUpgrade", "DECORATE", {-490, 300}, {240, 84}, call("Upgrade"),
                              ui.theme().secondary);
    MenuUi::pin(upgrade.gameObject(), MenuUi::kBottomLeft);
    // The shop button pulses to draw the eye; opening the shop stops it.
    auto& pulse = upgrade.gameObject().addComponent<hv::Animator>();
    // Left enabled, unlike the level buttons' press animation, which is switched off until it is
    // needed.
    pulse.addState("Pulse", 1.2f, true);
    b.menu.btnUpgrade = &upgrade.gameObject();

    // The numbering shifts here: overlay k belongs to truck k + 2, while the operations count from
    // 1. So truck 2 uses lockImage[0], buytruck1 and RewardTruck1, but kTruck2Price.
    auto& lock2 = lockOverlay(b, panel, 0, "LOCKED: BUY IT OR WATCH VIDEOS");
    ui.button(lock2, "buytruck1", "BUY FOR " + std::to_string(MenuManager::kTruck2Price), {-150, 25},
              {260, 64}, b.menu);
    // Goes to the RewardVideoManager, not the menu, and makes the same request as the EURO TRUCK
    // row of the offer panel.
    ui.button(lock2, "RewardTruck1", "WATCH VIDEOS", {150, 25}, {260, 64}, b.rewards, ui.theme().video);
    auto& lock3 = lockOverlay(b, panel, 1, "LOCKED: BUY IT OR WATCH VIDEOS");
    ui.button(lock3, "buytruck2", "BUY FOR " + std::to_string(MenuManager::kTruck3Price), {-150, 25},
              {260, 64}, b.menu);
    ui.button(lock3, "RewardTruck2", "WATCH VIDEOS", {150, 25}, {260, 64}, b.rewards, ui.theme().video);
    // This truck has neither a price nor a video offer, so its one button is centred.
    auto& lock4 = lockOverlay(b, panel, 2, "LOCKED: COMES WITH CAREER PROGRESS");
    ui.button(lock4, "buytruck3", "HOW TO GET IT", {0, 25}, {300, 64}, b.menu);
    // Keep this order: each position must match the index in the overlay's name. The loop below
    // pins whatever is listed, so a new overlay must be added here to be pinned too.
    b.menu.lockImage = {&lock2, &lock3, &lock4};
    for (hv::GameObject* lock : b.menu.lockImage) MenuUi::pin(*lock, MenuUi::kBottom);
}
