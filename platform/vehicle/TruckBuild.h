#pragma once
// One truck's build: its size, mass and handling, as listed in
// assets/trucks.json (read by TruckBuilds) and turned into an object tree by
// TruckBuilder. Units: metres, kilograms, N*m, km/h, degrees.
#include <string>

#include "platform/vehicle/VehicleController.h"

namespace hv {

// The engine as it is heard: its speeds, its gearbox and its voice (see
// Drivetrain and TruckSound). rpm: turns per minute of the crankshaft.
struct EngineSpec {
    float idleRpm = 650;
    float maxRpm = 2200;
    float upLightRpm = 1300;  // upshift at light throttle
    float upFullRpm = 1950;   // upshift at full throttle
    float downRpm = 850;
    int gears = 6;          // 4 to 6
    float firstGear = 7.f;  // ratios, top gear usually 1
    float topGear = 1.f;
    float reverseGear = 6.5f;
    float finalDrive = 4.6f;
    int cylinders = 6;
    float brightness = 0.5f;  // 0 dark, 1 bright
    float roughness = 0.3f;   // 0 even, 1 lumpy
    float volume = 0.8f;
};

struct TruckBuild {
    std::string name;
    float mass = 6000.f;
    // Body, in the truck's frame: +Z forward, ground at y = 0 when resting.
    float length = 7.5f;
    float width = 2.3f;
    float cabLength = 2.2f;
    float cabHeight = 3.0f;   // top of the cab above the ground
    float bedHeight = 1.35f;  // top of the load bed above the ground
    // Low rails along the bed's sides and back; 0 (the game's trucks) is a
    // flat bed, so that only friction holds the load and a piece that slides
    // far enough goes over the side.
    float railHeight = 0.f;
    float bedFriction = 0.5f;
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
    EngineSpec engine;
};

}  // namespace hv
