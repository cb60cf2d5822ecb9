/*
 * Flips a weather effect and puts up the sky that goes with its new state. The early returns come
 * before the first change, so a refused pass leaves both untouched. The effect's active flag is
 * the only record of the weather.
 */
#include "world/WeatherSwitch.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSettings.h"
#include "play/RunSelection.h"

int WeatherSwitch::pass(hv::Scene& scene, hv::Collider& other, hv::GameObject* effect, const Skies& skybox,
                        int wetDaySky) {
    if (!other.gameObject().root()->compareTag("Player")) return -1;
    if (!effect) {
        hv::Log::warning("weather zone without a weather effect: passed over");
        return -1;
    }
    DayNight light = RunSelection::read().light;
    if (light == DayNight::Neither) return -1;

    bool on = !effect->activeInHierarchy();
    int night = light == DayNight::Night ? 3 : 0;
    // Snow (2) switched on at night gives 2 + 3 = 5; switched off at night, 0 + 3 = 3.
    int entry = (on ? wetDaySky : 0) + night;
    effect->setActive(on);
    scene.system<hv::RenderSettings>().setSkybox(skybox[std::size_t(entry)]);
    return entry;
}
