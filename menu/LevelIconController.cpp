#include "menu/LevelIconController.h"

#include "platform/core/GameObject.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "play/Progression.h"
#include "play/RunSelection.h"

void LevelIconController::update() {
    auto* prefs = hv::Prefs::instance();
    n = Progression::levelsOpen(RunMode::Career, *prefs);
    m = Progression::levelsOpen(RunMode::Parking, *prefs);
    o = Progression::levelsOpen(RunMode::TimeTrial, *prefs);
    auto* button = gameObject().getComponent<hv::Button>();
    if (!button) return;
    // The rule follows the stored mode, not the grid that holds the button;
    // free mode (and anything else) leaves the button as it is.
    switch (RunSelection::readMode()) {
        case RunMode::Career: button->setInteractable(level <= n); break;
        case RunMode::Parking: button->setInteractable(level <= m); break;
        case RunMode::TimeTrial: button->setInteractable(level <= o); break;
        case RunMode::Free:
        case RunMode::None: break;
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
