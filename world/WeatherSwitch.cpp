#include "world/WeatherSwitch.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/PrefKeys.h"
#include "platform/store/Prefs.h"

int WeatherSwitch::pass(hv::Scene& scene, hv::Collider& other, hv::GameObject* effect, const Skies& skybox,
                        int wetDaySky) {
    if (!other.gameObject().root()->compareTag("Player")) return -1;
    if (!effect) {
        hv::Log::warning("weather zone without a weather effect: passed over");
        return -1;
    }
    int daynight = hv::Prefs::instance()->GetInt(hv::keys::kDaynight, 0);
    if (daynight != 1 && daynight != 2) return -1;

    bool on = !effect->activeInHierarchy();
    int night = daynight == 2 ? 3 : 0;
    int entry = (on ? wetDaySky : 0) + night;
    effect->setActive(on);
    scene.system<hv::RenderSettings>().setSkybox(skybox[std::size_t(entry)]);
    return entry;
}
