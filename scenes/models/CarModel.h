#pragma once
// The cars of the traffic: a hatchback, a saloon and a van, each in several
// paints, with glass, pillars, bumpers, lamps on the lamp palette
// (VehicleLights) and alloy wheels. Frame: +Z forward, the ground at y = 0,
// the car's middle at the origin. Meshes are deferred and shared: one per
// kind and paint, built the first time one is drawn.
#include <memory>

#include "platform/core/Math.h"

namespace hv {
class Mesh;
}

class CarModel {
public:
    enum class Kind { Hatchback, Saloon, Van };
    static constexpr int kKinds = 3;
    static constexpr int kPaints = 8;

    struct Layout {
        float length, width, height;
        float wheelbase, track, wheelRadius;
        float frontAxle;  // along the car from its middle
    };
    static const Layout& layout(Kind kind);

    // Paint 0..kPaints-1 (others wrap); vans favour fleet colours.
    static std::shared_ptr<hv::Mesh> body(Kind kind, int paint);
    static std::shared_ptr<hv::Mesh> lamps(Kind kind);
    static std::shared_ptr<hv::Mesh> wheel();
    // The wheel as it is seen from kFarWheelMetres on: tyre and rim without
    // the spokes and profile too small to see there, a fifth of the
    // triangles.
    static std::shared_ptr<hv::Mesh> farWheel();
    static constexpr float kFarWheelMetres = 40;
};
