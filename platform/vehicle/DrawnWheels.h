#pragma once
// Poses the drawn wheels of a vehicle: the instances of the MeshInstances on
// its own object (which sits at the vehicle's origin, under its root), one
// per entry of `wheels`. Each wheel rolls with the ground speed where it
// stands (so it turns with the truck, a traffic car carried by its route or
// a ghost alike), steers by its WheelCollider's angle (or, without one, by
// `steer` times its share) and rides up and down with its collider's
// suspension. A wheel drawn only for the look (a tractor's drive axle) rides
// with the wheel it follows. The mesh's outer face looks along +X: wheels on
// the left are the same mesh turned round, so one mesh serves both sides.
// Purely visual: nothing here is seen by the game.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class MeshInstances;
class WheelCollider;

class DrawnWheels : public ComponentOf<DrawnWheels> {
public:
    static constexpr const char* kTypeName = "DrawnWheels";
    // A jump farther than this in one frame is a teleport, not a roll.
    static constexpr float kTeleport = 5.f;

    struct Wheel {
        Vec3 rest;  // centre at rest, in the vehicle's frame
        float radius = 0.5f;
        bool left = false;
        WheelCollider* collider = nullptr;  // steering and suspension, when it has one
        int follows = -1;                   // without one: the entry whose suspension it shares
        float steerShare = 0;               // without one: the share of `steer` it turns by
        // Run time.
        float spin = 0;    // degrees rolled, about the axle
        float height = 0;  // suspension travel from rest, metres
        Vec3 lastWorld;
        bool seen = false;
    };
    std::vector<Wheel> wheels;
    float steer = 0;  // degrees, positive right: for wheels without a collider

    DrawnWheels() = default;
    // A copy keeps the layout and drops the colliders, which belong to the
    // original (a ghost's wheels roll but do not steer).
    DrawnWheels(const DrawnWheels& other);

    // Adds a wheel and its instance.
    void addWheel(const Wheel& wheel);
    float spinOf(std::size_t i) const { return i < wheels.size() ? wheels[i].spin : 0.f; }

    void start() override;
    void lateUpdate() override;
    void reflect(Reflector& r) override;

private:
    MeshInstances* instances();
    Quat poseOf(const Wheel& w, float steerDegrees) const;

    MeshInstances* m_instances = nullptr;
};

}  // namespace hv
