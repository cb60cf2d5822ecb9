#include "menu/LevelIconController.h"

#include "platform/core/GameObject.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiPanel.h"
#include "play/Progression.h"
#include "play/RunSelection.h"

void LevelIconController::onEnable() { update(); }

void LevelIconController::update() {
    auto* prefs = hv::Prefs::instance();
    n = Progression::levelsOpen(RunMode::Career, *prefs);
    m = Progression::levelsOpen(RunMode::Parking, *prefs);
    o = Progression::levelsOpen(RunMode::TimeTrial, *prefs);
    auto* button = gameObject().getComponent<hv::Button>();
    if (!button) return;
    // The rule follows the stored mode, not the grid that holds the button;
    // free mode (and anything else) leaves the button as it is.
    int open = -1;
    switch (RunSelection::readMode()) {
        case RunMode::Career: open = n; break;
        case RunMode::Parking: open = m; break;
        case RunMode::TimeTrial: open = o; break;
        case RunMode::Free:
        case RunMode::None: break;
    }
    if (open >= 0) button->setInteractable(level <= open);
    // The grid opens with the keyboard focus on the level to play next.
    if (level == open)
        for (hv::GameObject* p = gameObject().parent(); p; p = p->parent())
            if (auto* panel = p->getComponent<hv::UiPanel>()) {
                panel->mainAction = &gameObject();
                break;
            }
    // A closed level says so with its padlock, not only by looking dimmer.
    if (hv::GameObject* lock = gameObject().find("lock")) lock->setActive(!button->interactable());
}

void LevelIconController::reflect(hv::Reflector& r) {
    r.field("level", level);
    r.field("n", n);
    r.field("m", m);
    r.field("o", o);
}
