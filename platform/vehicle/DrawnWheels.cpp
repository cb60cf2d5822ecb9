/*
 * Turns the vehicle's motion into wheel poses once a frame, after the other updates. lateUpdate
 * first reads suspension heights from the colliders, then works out each wheel's steering and roll
 * and writes its pose to the mesh instances. Entry i of `wheels` and instance i belong together:
 * addWheel appends to both, and start rebuilds the instances when the counts differ.
 */
#include "platform/vehicle/DrawnWheels.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/MeshInstances.h"

namespace hv {

// Clearing `seen` makes the copy's first frame only record where its wheels are, so the distance
// from the original's place is not taken for roll.
DrawnWheels::DrawnWheels(const DrawnWheels& other) : ComponentOf(other), wheels(other.wheels) {
    for (Wheel& w : wheels) {
        w.collider = nullptr;
        w.seen = false;
    }
}

void DrawnWheels::addWheel(const Wheel& wheel) {
    wheels.push_back(wheel);
    if (MeshInstances* mi = instances()) mi->add(wheel.rest, poseOf(wheel, 0));
}

MeshInstances* DrawnWheels::instances() {
    if (!m_instances) m_instances = gameObject().getComponent<MeshInstances>();
    return m_instances;
}

void DrawnWheels::start() {
    // A copy (a spawned car) finds its own instances.
    m_instances = nullptr;
    MeshInstances* mi = instances();
    if (mi && mi->size() != wheels.size()) {
        mi->clear();
        for (const Wheel& w : wheels) mi->add(w.rest, poseOf(w, 0));
    }
}

Quat DrawnWheels::poseOf(const Wheel& w, float steerDegrees) const {
    // Left wheels are the right-hand mesh turned half round, so their roll
    // about the mesh's own axle runs the other way.
    Quat heading = Quat::euler(0, steerDegrees + (w.left ? 180.f : 0.f), 0);
    return heading * Quat::angleAxis(w.left ? -w.spin : w.spin, Vec3::right());
}

void DrawnWheels::lateUpdate() {
    MeshInstances* mi = instances();
    if (!mi) return;
    const Transform& t = transform();
    const Quat turn = t.rotation();
    const float dt = Time::deltaTime();
    // Heights are read in a pass of their own so that a wheel can follow a collider wheel that
    // comes later in the list.
    for (Wheel& w : wheels) {
        WheelCollider* c = w.collider;
        if (c && c->physicsLink().inWorld && c->attachedRigidbody())
            w.height = t.inverseTransformPoint(c->worldPosition()).y - w.rest.y;
    }
    for (std::size_t i = 0; i < wheels.size(); ++i) {
        Wheel& w = wheels[i];
        if (!w.collider && w.follows >= 0 && std::size_t(w.follows) < wheels.size())
            w.height = wheels[std::size_t(w.follows)].height;
        float steerDegrees = w.collider ? w.collider->steerAngle : steer * w.steerShare;
        Vec3 local = w.rest + Vec3{0, w.height, 0};
        Vec3 world = t.transformPoint(local);
        if (w.seen && dt > 0) {
            Vec3 moved = world - w.lastWorld;
            if (moved.length() < kTeleport) {
                // Rolled as far as the ground went by under it, along its heading.
                Vec3 ahead = turn * (Quat::euler(0, steerDegrees, 0) * Vec3::forward());
                float along = Vec3::dot(moved, ahead);
                // Moving 0.1 m on a 0.5 m radius adds 0.2 rad, about 11.5 degrees; backing
                // subtracts. The 0.05 floor avoids dividing by zero, and fmod keeps the angle
                // small enough to stay precise.
                w.spin = std::fmod(w.spin + along / std::max(w.radius, 0.05f) * 180.f / kPi, 360.f);
            }
        }
        // Recorded even after a teleport or a zero dt, so the next frame measures from the new
        // place.
        w.lastWorld = world;
        w.seen = true;
        mi->setPose(i, local, poseOf(w, steerDegrees));
    }
}

void DrawnWheels::reflect(Reflector& r) {
    r.field("steer", steer);
    r.field("wheels", [this] { return FieldValue{int(wheels.size())}; });
    r.field("spin", [this] { return FieldValue{spinOf(0)}; });
}

}  // namespace hv
