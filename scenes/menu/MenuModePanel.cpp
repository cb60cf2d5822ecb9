// The mode panel: career is always open; parking, time trial and free mode
// answer a locked press with their warning dialogs (built with the dialogs)
// and carry a padlock while they are locked.
#include "menu/MenuManager.h"
#include "menu/ModeLockBadge.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "scenes/UiStyle.h"
#include "scenes/gameplay/UiKit.h"
#include "scenes/menu/MenuAssets.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/menu/MenuUi.h"

void buildModePanel(MenuBuild& b) {
    MenuUi& ui = b.ui;
    auto& panel = ui.group(b.canvas, "modepanel", false);
    b.menu.modepanel = &panel;
    ui.text(panel, "title", b.config.texts.modeTitle, {0, -220}, {700, 70}, 44);
    MenuUi::pin(ui.button(panel, "mode2Back", "BACK", {-550, -310}, {150, 56}, b.menu, ui.theme().secondary)
                    .gameObject(),
                MenuUi::kTopLeft);

    const hv::Vec2 size{250, 170};
    UiKit::focus(panel,
                 &ui.button(panel, "career_mode", b.config.texts.careerTitle, {-435, 20}, size, b.menu));
    // The three lockable buttons start out of use; the menu's first frame
    // puts them in use (a locked mode still answers with its dialog).
    // They are named after the fields that refer to them.
    auto lockable = [&](const char* name, const std::string& label, float x, const char* op, RunMode mode) {
        auto& button = ui.button(panel, name, label, {x, 20}, size, hv::OpCall(b.menu, op));
        button.setInteractable(false);
        uistyle::icon(b.scene, button.gameObject(), hv::Glyph::Lock, {size.x / 2 - 26, -size.y / 2 + 26}, 30,
                      ui.theme().darkText)
            .setName("lock");
        button.gameObject().addComponent<ModeLockBadge>(mode);
        return &button.gameObject();
    };
    b.menu.parkingmodelock =
        lockable("parkingmodelock", b.config.texts.parkingTitle, -145, "parking_mode", RunMode::Parking);
    b.menu.timemodelock =
        lockable("timemodelock", b.config.texts.timeTrialTitle, 145, "time_mode", RunMode::TimeTrial);
    b.menu.freemodelock = lockable("freemodelock", "FREE MODE", 435, "free_mode", RunMode::Free);
}
