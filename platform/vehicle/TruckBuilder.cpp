/*
 * Turns a TruckBuild into an object tree: a root carrying the frame collider, body and controller,
 * with child objects for cab, bed, optional rails, cargo spawn point and wheels. addChassis and
 * addWheels place their parts in the root's frame, with y = 0 at the ground, and addWheels returns
 * the axle positions that the centre of mass is worked out from. The root is moved to its place
 * last. buildTruck is the entry by number, which looks the build up and supplies a default name.
 */
#include "platform/vehicle/TruckBuilder.h"

#include <algorithm>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/TruckBuilds.h"
#include "platform/vehicle/VehicleController.h"

namespace hv {
namespace {

GameObject& boxPart(Scene& scene, GameObject& root, const char* name, Vec3 size, Vec3 centre,
                    float friction) {
    GameObject& o = scene.createObject(name, &root);
    o.transform().setLocalPosition(centre);
    auto& box = o.addComponent<BoxCollider>(size);
    box.setFriction(friction);
    return o;
}

// The frame (on the root itself), cab, bed and rails as colliders, and the
// cargo spawn point on the middle of the bed's top.
void addChassis(Scene& scene, GameObject& root, const TruckBuild& b) {
    const float halfLen = b.length * 0.5f;
    const float bedThickness = 0.12f;
    const float frameTop = b.bedHeight - bedThickness;
    // The frame hangs under the bed and ends no lower than 0.6 of the wheel radius above the
    // ground. The default build has its top at 1.35 - 0.12 = 1.23 and room for 0.93, so the full
    // 0.45 is used. A bed so low that frameTop is not above that limit would leave no positive
    // height.
    const float frameHeight = std::min(0.45f, frameTop - b.wheelRadius * 0.6f);

    auto& frame = root.addComponent<BoxCollider>(Vec3{b.width * 0.85f, frameHeight, b.length - 0.2f});
    frame.setCenter({0, frameTop - frameHeight * 0.5f, 0});
    frame.setFriction(0.5f);

    // The cab stands on the frame's top and ends flush with the truck's front: by default it is
    // 3.0 - 1.23 = 1.77 high and centred at z = 3.75 - 1.1 = 2.65.
    boxPart(scene, root, "cab", {b.width, b.cabHeight - frameTop, b.cabLength},
            {0, (frameTop + b.cabHeight) * 0.5f, halfLen - b.cabLength * 0.5f}, 0.5f);

    // The bed fills the length behind the cab less a gap of 0.1: 7.5 - 2.2 - 0.1 = 5.2 by default,
    // centred at z = -3.75 + 2.6 = -1.15.
    const float bedLength = b.length - b.cabLength - 0.1f;
    const float bedZ = -halfLen + bedLength * 0.5f;
    boxPart(scene, root, "bed", {b.width, bedThickness, bedLength},
            {0, b.bedHeight - bedThickness * 0.5f, bedZ}, b.bedFriction);
    if (b.railHeight > 0) {
        // Rails stand on the bed's top with their outer faces flush with its edges, so they take
        // their thickness from the loading area and don't widen the truck.
        const float t = 0.06f, y = b.bedHeight + b.railHeight * 0.5f;
        boxPart(scene, root, "railLeft", {t, b.railHeight, bedLength}, {-b.width * 0.5f + t * 0.5f, y, bedZ},
                b.bedFriction);
        boxPart(scene, root, "railRight", {t, b.railHeight, bedLength}, {b.width * 0.5f - t * 0.5f, y, bedZ},
                b.bedFriction);
        boxPart(scene, root, "railBack", {b.width, b.railHeight, t}, {0, y, -halfLen + t * 0.5f},
                b.bedFriction);
    }
    // The point lies on the bed's surface itself, not above it.
    GameObject& spawn = scene.createObject("cargoSpawnPoint", &root);
    spawn.transform().setLocalPosition({0, b.bedHeight, bedZ});
}

WheelCollider::Settings wheelSettings(const TruckBuild& b) {
    WheelCollider::Settings ws;
    ws.radius = b.wheelRadius;
    ws.suspensionDistance = b.suspensionRest;
    ws.maxSuspensionTravel = b.suspensionTravel;
    ws.suspensionStiffness = b.suspensionStiffness;
    ws.dampingCompression = b.dampingCompression;
    ws.dampingRelaxation = b.dampingRelaxation;
    ws.friction = b.tyreGrip;
    ws.rollInfluence = b.rollInfluence;
    // The limit holds for each wheel and is four times the whole truck's weight, about 235,000 N
    // for 6000 kg, which leaves ample room above the resting load.
    ws.maxSuspensionForce = b.mass * 9.81f * 4.f;
    return ws;
}

struct AxleLine {
    float frontZ;   // the front axle along the truck, m from its middle
    float rearMid;  // the middle of the rear axles
};

// Wheels sit where the suspension settles under the truck's weight, so
// that the root stands on the ground.
AxleLine addWheels(Scene& scene, GameObject& root, const TruckBuild& b) {
    const int wheelCount = 2 * (1 + b.rearAxles);
    // Stiffness is given per kg of truck mass, so the mass cancels out of the resting sag: 9.81 /
    // (4 * 28) = 0.088 m by default, and the mounts sit at 0.5 + 0.35 - 0.088 = 0.762. The cap at
    // 90% of the travel keeps a soft suspension from being placed at its stop.
    const float sag =
        std::min(b.suspensionTravel * 0.9f, 9.81f / (float(wheelCount) * b.suspensionStiffness));
    const float mountY = b.wheelRadius + b.suspensionRest - sag;
    const float frontZ = b.length * 0.5f - b.frontOverhang;
    struct Axle {
        const char* left;
        const char* right;
        float z;
        bool front;
    };
    std::vector<Axle> axles = {{"wheelFL", "wheelFR", frontZ, true},
                               {"wheelRL", "wheelRR", frontZ - b.wheelbase, false}};
    // wheelCount above follows rearAxles directly, so the sag matches the wheels made here only
    // for 1 or 2 rear axles.
    if (b.rearAxles == 2)
        axles.push_back({"wheelR2L", "wheelR2R", frontZ - b.wheelbase - b.rearAxleSpacing, false});
    float rearMid = 0;
    // The mean of the rear axles, skipping the front one at index 0: with axles at -1.75 and -3.05
    // it is -2.4.
    for (std::size_t i = 1; i < axles.size(); ++i) rearMid += axles[i].z / float(axles.size() - 1);

    WheelCollider::Settings ws = wheelSettings(b);
    for (const Axle& a : axles) {
        for (int side = 0; side < 2; ++side) {
            GameObject& w = scene.createObject(side == 0 ? a.left : a.right, &root);
            w.transform().setLocalPosition({(side == 0 ? -0.5f : 0.5f) * b.track, mountY, a.z});
            // One settings object serves all the wheels; only this flag differs between axles.
            ws.front = a.front;
            w.addComponent<WheelCollider>().setSettings(ws);
        }
    }
    return {frontZ, rearMid};
}

}  // namespace

GameObject& TruckBuilder::build(Scene& scene, const TruckBuild& b, const Placement& where) {
    GameObject& root = scene.createObject(where.name.empty() ? "truck" : where.name, where.parent);
    root.setTag(where.tag);
    addChassis(scene, root, b);
    AxleLine axles = addWheels(scene, root, b);

    auto& body = root.addComponent<Rigidbody>();
    // The centre of mass set below lies 55% of the way from the front axle to the middle of the
    // rear axles: for the default build 2.45 + (-1.75 - 2.45) * 0.55 = 0.14, slightly behind the
    // midpoint at 0.35.
    body.setMass(b.mass);
    // Low and a little behind the front axle: loaded trucks carry their
    // weight over the rear wheels.
    body.setCenterOfMass({0, b.centerOfMassHeight, axles.frontZ + (axles.rearMid - axles.frontZ) * 0.55f});
    body.setDrag(0.02f);
    body.setAngularDrag(0.3f);

    auto& controller = root.addComponent<VehicleController>();
    controller.tuning = b.handling;

    // The parts have local positions under the root, so placing it now carries the finished truck
    // along.
    root.transform().setPosition(where.position);
    root.transform().setRotation(where.rotation);
    return root;
}

GameObject& buildTruck(Scene& scene, int truckNo, const TruckBuilder::Placement& where) {
    // Works on a copy, so the caller's placement keeps its empty name; truck 3 without a name
    // becomes "truck3".
    TruckBuilder::Placement p = where;
    if (p.name.empty()) p.name = "truck" + std::to_string(truckNo);
    return TruckBuilder::build(scene, TruckBuilds::shared().get(truckNo), p);
}

}  // namespace hv
