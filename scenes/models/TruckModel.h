#pragma once
// How the four trucks look, drawn from their builds (TruckBuild) so that the
// model always fits the truck physics drives: a flat-fronted UD cab-over or
// a taller Euro cab with a raked screen and a roof fairing; the chassis, the
// flat bed behind a headboard (or a tractor with a flatbed semi-trailer);
// wheels that roll, steer and ride on their springs (DrawnWheels); bumpers,
// grille, mirrors, fuel tank, battery box, exhaust stack, mud flaps; head,
// tail, brake, reverse and marker lamps (VehicleLights) with headlight beams;
// and the two surfaces the decoration shop dresses: "bannerPanel" on the
// side skirts and the tail board, "poetryPanel" on the back of the headboard,
// big enough to read from the driving camera.
//
// Children added under the truck's object (at its origin, +Z forward, the
// ground at y = 0): "body" (paintwork and everything fixed), "lamps" (the
// lenses), "wheels", "bannerPanel", "poetryPanel", "exhaust" (the top of the
// stack, where smoke leaves), "dustLeft" and "dustRight" (behind the last
// axle), "effects" (VehicleEffects: smoke, dust and skid marks) and
// "headlights" (the beams, shown at night).
// Every mesh is deferred: a headless scene never builds one.
#include <memory>

#include "platform/core/Math.h"

namespace hv {
class GameObject;
class Material;
class Scene;
struct TruckBuild;
}  // namespace hv

class TruckModel {
public:
    enum class Cab { Ud, Euro };
    struct Look {
        Cab cab = Cab::Ud;
        bool semiTrailer = false;
        hv::Color paint{0.8f, 0.15f, 0.12f, 1};  // the cab
        hv::Color trim{1, 1, 1, 1};              // the cab's stripe
        hv::Color body{0.5f, 0.52f, 0.55f, 1};   // headboard, bed sides, trailer
        hv::Color rim{0.9f, 0.9f, 0.88f, 1};
    };
    // The look of truck 1-4 (others: truck 1).
    static const Look& look(int truckNo);

    struct Parts {
        hv::GameObject* body = nullptr;
        hv::GameObject* wheels = nullptr;
        hv::GameObject* lamps = nullptr;
        hv::GameObject* exhaust = nullptr;
        hv::GameObject* headlights = nullptr;
    };
    // Adds the truck's looks under `truck`. The wheels follow the
    // WheelColliders found under it (none in the showroom: they stand).
    static Parts dress(hv::Scene& scene, hv::GameObject& truck, const hv::TruckBuild& build, const Look& look,
                       std::shared_ptr<hv::Material> banner, std::shared_ptr<hv::Material> poetry);
};
