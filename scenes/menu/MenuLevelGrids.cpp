// The three level grids: 15 career levels, 15 time-trial levels and 12
// parking levels, each button kept usable by its LevelIconController.
#include <string>

#include "menu/LevelBestTime.h"
#include "menu/LevelIconController.h"
#include "menu/MenuManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "scenes/UiStyle.h"
#include "scenes/gameplay/UiKit.h"
#include "scenes/menu/MenuAssets.h"
#include "scenes/menu/MenuBuild.h"
#include "scenes/menu/MenuUi.h"

namespace {

// Buttons `op(1)` to `op(count)` in rows of `perRow`, centred, each calling
// the menu's `op` with its level.
template <class Decorate>
void levelButtons(MenuBuild& b, hv::GameObject& grid, const char* op, int count, int perRow,
                  Decorate decorate) {
    const hv::Vec2 size{170, 110}, step{210, 140};
    int rows = (count + perRow - 1) / perRow;
    for (int n = 1; n <= count; ++n) {
        int row = (n - 1) / perRow, col = (n - 1) % perRow;
        int inRow = row == rows - 1 ? count - row * perRow : perRow;
        hv::Vec2 pos{(col - (inRow - 1) / 2.f) * step.x, (row - (rows - 1) / 2.f) * step.y + 20};
        std::string name = std::string(op) + "(" + std::to_string(n) + ")";
        hv::Button& button = b.ui.button(grid, name, std::to_string(n), pos, size, b.menu);
        hv::GameObject& lock = uistyle::icon(b.scene, button.gameObject(), hv::Glyph::Lock, {58, -30}, 30,
                                             b.ui.theme().darkText);
        lock.setName("lock");
        button.gameObject().addComponent<LevelIconController>(n);
        decorate(button.gameObject(), n);
    }
}

// The level's best time under its number.
void showBestTime(MenuUi& ui, hv::GameObject& button, BestTimes::Kind kind, int n) {
    hv::Text& text = ui.text(button, "bestTime", "", {0, 36}, {170, 28}, 18);
    text.setColor(ui.theme().darkText);
    text.setLetterCase(hv::LetterCase::Upper);  // as the button's number and the panels
    text.gameObject().setActive(false);
    button.addComponent<LevelBestTime>(BestTimes::Level{kind, n}, &text);
}

hv::GameObject& grid(MenuBuild& b, const char* name, const std::string& title) {
    auto& g = b.ui.group(b.canvas, name, false);
    // An opaque backdrop: a grid is a page of its own over the showroom.
    auto& backdrop = b.ui.box(g, "backdrop", {0, 0}, {1280, 720}, b.ui.theme().panel, true);
    backdrop.getComponent<hv::RectTransform>()->stretch();
    b.ui.text(g, "title", title, {0, -260}, {700, 70}, 44);
    return g;
}

// The grid opens on its first level; its back button keeps to the corner.
void finish(hv::GameObject& grid, const char* firstLevel, hv::Button& back) {
    MenuUi::pin(back.gameObject(), MenuUi::kTopLeft);
    hv::GameObject* first = grid.find(firstLevel);
    UiKit::focus(grid, first ? first->getComponent<hv::Button>() : nullptr);
}

}  // namespace

void buildLevelGrids(MenuBuild& b) {
    MenuUi& ui = b.ui;
    MenuManager* m = &b.menu;
    const auto& t = b.config.texts;

    auto& career = grid(b, "levelSelection", t.careerTitle);
    b.menu.levelSelection = &career;
    levelButtons(b, career, "PlayLevel", b.config.careerLevels, 5, [m, &ui](hv::GameObject& button, int n) {
        // The pressed button's animation, started by PlayLevel.
        auto& a = button.addComponent<hv::Animator>();
        a.addState("Pressed", 0.4f, false);
        a.setEnabled(false);
        m->animtr.push_back(&a);
        showBestTime(ui, button, BestTimes::Kind::Career, n);
    });
    finish(career, "PlayLevel(1)",
           ui.button(career, "ModeBack", "BACK", {-550, -310}, {150, 56}, b.menu, ui.theme().secondary));

    auto& timeTrial = grid(b, "levelSelectionTimeTrial", t.timeTrialTitle);
    b.menu.levelSelectionTimeTrial = &timeTrial;
    levelButtons(b, timeTrial, "PlayLevelTimeTrail", b.config.timeTrialLevels, 5,
                 [&ui](hv::GameObject& button, int n) {
                     showBestTime(ui, button, BestTimes::Kind::TimeTrial, n);
                 });
    // No operation leads back from this grid: the button itself returns to
    // the mode panel.
    hv::GameObject* tt = &timeTrial;
    finish(timeTrial, "PlayLevelTimeTrail(1)",
           ui.button(
               timeTrial, "timeTrialBack", "BACK", {-550, -310}, {150, 56},
               [m, tt] {
                   tt->setActive(false);
                   if (m->modepanel) m->modepanel->setActive(true);
               },
               ui.theme().secondary));

    auto& parking = grid(b, "ParkingLevel", t.parkingTitle);
    b.menu.ParkingLevel = &parking;
    levelButtons(b, parking, "PlayLevelparking", b.config.parkingLevels, 4, [](hv::GameObject&, int) {});
    finish(parking, "PlayLevelparking(1)",
           ui.button(parking, "parkingback", "BACK", {-550, -310}, {150, 56}, b.menu, ui.theme().secondary));
}

void buildDayNightPanel(MenuBuild& b) {
    MenuUi& ui = b.ui;
    auto& panel = ui.modal(b.canvas, "daynightmode", {720, 380});
    b.menu.daynightmode = &panel;
    ui.text(panel, "title", b.config.texts.dayNightTitle, {0, -135}, {680, 60}, 40);
    UiKit::focus(panel, &ui.button(panel, "day", "DAY", {-160, 0}, {260, 130}, b.menu));
    ui.button(panel, "night", "NIGHT", {160, 0}, {260, 130}, b.menu, ui.theme().secondary);
    ui.button(panel, "daynightback", "BACK", {0, 135}, {200, 60}, b.menu, ui.theme().danger);
}
