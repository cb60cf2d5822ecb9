/*
 * Stores the request for the level panel before loading the menu, then hides the banner.
 */
#include "play/GUIManager.h"

#include "platform/core/Engine.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"
#include "play/RunServices.h"

void GUIManager::NextLevel() {
    hv::Prefs::instance()->SetString(keys::kTruckLevelsPanel, "On");
    hv::Engine::current().scenes().load("MainMenu");
    RunServices::hideBanner();
}
