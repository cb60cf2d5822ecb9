#pragma once
// The switch shared by the rain and snow zones: a pass of the player's truck
// flips the weather effect and puts up the sky that matches it by day or by
// night ("daynight" 1 or 2; any other value leaves everything as it is).
//
// Sky entries: 0 day clear, 1 day rain, 2 day snow, 3 night clear, 4 night
// rain, 5 night snow.
#include <array>
#include <memory>

namespace hv {
class Collider;
class GameObject;
class Scene;
struct Sky;
}  // namespace hv

class WeatherSwitch {
public:
    using Skies = std::array<std::shared_ptr<hv::Sky>, 6>;

    // Acts when the root of `other`'s object is tagged "Player". `wetDaySky`
    // is the entry for this weather by day (1 rain, 2 snow); the night one is
    // three entries on. Returns the sky entry applied, or -1.
    static int pass(hv::Scene& scene, hv::Collider& other, hv::GameObject* effect, const Skies& skybox,
                    int wetDaySky);
};
