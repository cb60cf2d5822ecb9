// The mode panel: career is always open; parking, time trial and free mode
// answer a locked press with their warning dialogs (built with the dialogs).
#include "menu/MenuManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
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
    auto lockable = [&](const char* name, const std::string& label, float x, const char* op) {
        auto& button = ui.button(panel, name, label, {x, 20}, size, hv::OpCall(b.menu, op));
        button.setInteractable(false);
        return &button.gameObject();
    };
    b.menu.parkingmodelock = lockable("parkingmodelock", b.config.texts.parkingTitle, -145, "parking_mode");
    b.menu.timemodelock = lockable("timemodelock", b.config.texts.timeTrialTitle, 145, "time_mode");
    b.menu.freemodelock = lockable("freemodelock", "FREE MODE", 435, "free_mode");
}
