/*
 * Keeps the graphics choice only in Prefs, with no copy in memory, so setLow has to store before
 * apply reads the value back and hands the scene its quality level.
 */
#include "menu/GraphicsSettings.h"

#include "platform/core/Scene.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"

bool GraphicsSettings::low() { return hv::Prefs::instance()->GetInt(keys::kGraphics, 0) == 1; }

void GraphicsSettings::setLow(bool low, hv::Scene& scene) {
    hv::Prefs::instance()->SetInt(keys::kGraphics, low ? 1 : 0);
    apply(scene);
}

void GraphicsSettings::apply(hv::Scene& scene) {
    scene.system<hv::RenderSettings>().setQuality(low() ? hv::RenderSettings::Quality::Low
                                                        : hv::RenderSettings::Quality::High);
}
