#include "menu/LevelIconController.h"

#include "platform/core/GameObject.h"
#include "platform/store/PrefKeys.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"

void LevelIconController::update() {
    auto* prefs = hv::Prefs::instance();
    n = prefs->GetInt(hv::keys::kTruckLevelCompleted, 1);
    m = prefs->GetInt(hv::keys::kParkingUnlock, 1);
    o = prefs->GetInt(hv::keys::kTimeModeLevelCompleted, 1);
    auto* button = gameObject().getComponent<hv::Button>();
    if (!button) return;
    // The rule follows the stored mode, not the grid that holds the button;
    // free mode (and anything else) leaves the button as it is.
    switch (prefs->GetInt(hv::keys::kMode, 0)) {
        case 3: button->setInteractable(level <= n); break;
        case 4: button->setInteractable(level <= m); break;
        case 2: button->setInteractable(level <= o); break;
        default: break;
    }
}

void LevelIconController::reflect(hv::Reflector& r) {
    r.field("level", level);
    r.field("n", n);
    r.field("m", m);
    r.field("o", o);
}
