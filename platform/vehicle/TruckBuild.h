#pragma once
// One truck's build: its size, mass and handling, as listed in
// assets/trucks.json (read by TruckBuilds) and turned into an object tree by
// TruckBuilder. Units: metres, kilograms, N*m, km/h, degrees.
#include <string>

#include "platform/vehicle/VehicleController.h"

namespace hv {

struct TruckBuild {
    std::string name;
    float mass = 6000.f;
    // Body, in the truck's frame: +Z forward, ground at y = 0 when resting.
    float length = 7.5f;
    float width = 2.3f;
    float cabLength = 2.2f;
    float cabHeight = 3.0f;   // top of the cab above the ground
    float bedHeight = 1.35f;  // top of the load bed above the ground
    float railHeight = 0.1f;  // low rails along the bed's sides and back
    float bedFriction = 0.7f;
    float centerOfMassHeight = 0.8f;
    // Running gear.
    float wheelRadius = 0.5f;
    float frontOverhang = 1.3f;  // front of the truck to the front axle
    float wheelbase = 4.2f;      // front axle to the (first) rear axle
    int rearAxles = 1;           // 1 or 2
    float rearAxleSpacing = 1.3f;
    float track = 2.0f;  // between left and right wheel centres
    float suspensionRest = 0.35f;
    float suspensionTravel = 0.2f;
    float suspensionStiffness = 28.f;  // per kg of truck mass
    float dampingCompression = 4.f;
    float dampingRelaxation = 4.5f;
    float tyreGrip = 1.1f;
    float rollInfluence = 0.05f;
    VehicleTuning handling;
};

}  // namespace hv
