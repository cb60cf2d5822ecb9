#pragma once
// Builds a drivable truck as an object tree:
//
//   <root>            Rigidbody, BoxCollider (the frame), VehicleController;
//                     tagged "Player" by default, so triggers see the
//                     truck's own object
//     cab             BoxCollider
//     bed             BoxCollider, the load bed, with its own friction
//     railLeft/railRight/railBack   low rails (when the build has them)
//     cargoSpawnPoint an empty object on the middle of the bed's top
//     wheelFL, wheelFR, wheelRL, wheelRR (wheelR2L, wheelR2R)   WheelColliders
//
// The root's origin is on the ground under the truck's middle when it
// stands at rest; +Z is forward. Meshes to draw it are added elsewhere.
#include <string>

#include "platform/core/Math.h"
#include "platform/vehicle/TruckBuild.h"

namespace hv {

class GameObject;
class Scene;

class TruckBuilder {
public:
    struct Placement {
        Vec3 position;
        Quat rotation;
        GameObject* parent = nullptr;
        std::string name;  // empty: "truck" followed by the number
        std::string tag = "Player";
    };
    static GameObject& build(Scene& scene, const TruckBuild& build, const Placement& where);
    // Height of the load bed's top above the root, for placing cargo.
    static float bedTop(const TruckBuild& build) { return build.bedHeight; }
};

// Truck 1-4 of the shared table (TruckBuilds::shared()).
GameObject& buildTruck(Scene& scene, int truckNo, const TruckBuilder::Placement& where = {});

}  // namespace hv
