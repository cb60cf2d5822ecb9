#pragma once
// What the physics world keeps on each physics component between steps:
// which world it joined, what it was resolved to, and the poses the world
// last saw. Engine-internal: each component holds one and hands it to its
// world (physicsLink()); only the world and its parts (ColliderSync,
// BodySync, ContactDelivery, WheelRig) write it, the component reads it.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"

namespace hv {

class Collider;
class GameObject;
class PhysicsBody;
class PhysicsWorld;
class Rigidbody;
class WheelCollider;
class WheelRig;

struct ColliderLink {
    PhysicsWorld* world = nullptr;  // the world that knows it, in it or not
    std::uint32_t id = 0;           // in that world, for events
    bool inWorld = false;
    bool resolveNeeded = true;
    Rigidbody* attached = nullptr;         // solid part or carried trigger of this body
    std::unique_ptr<PhysicsBody> ownBody;  // static colliders, carried triggers
    std::vector<const GameObject*> chain;  // the object and its ancestors when resolved
    Vec3 lastPosition;
    Quat lastRotation;
    Vec3 lastScale;
};

struct BodyLink {
    PhysicsWorld* world = nullptr;
    std::uint32_t id = 0;
    bool inWorld = false;
    bool shapeDirty = true;
    std::unique_ptr<PhysicsBody> body;
    std::vector<Collider*> solids;           // solid colliders in its compound, in order
    std::vector<Collider*> triggers;         // triggers it carries
    Vec3 bodyOffset;                         // centre of mass used by the built shape
    Vec3 stepStartLinear, stepStartAngular;  // m/s and rad/s when the last step began
    Vec3 lastPosition;                       // the transform as last written or followed
    Quat lastRotation;
    std::vector<WheelCollider*> wheels;
    std::unique_ptr<WheelRig> rig;
    bool wheelsDirty = false;
};

struct WheelLink {
    PhysicsWorld* world = nullptr;
    bool inWorld = false;
    bool resolveNeeded = true;
    Rigidbody* attached = nullptr;
    int index = -1;  // in the vehicle of its body
    std::vector<const GameObject*> chain;
    // After the last step, from its body's vehicle (WheelRig).
    bool grounded = false;
    float compression = 0.f;
    Vec3 contactPoint, contactNormal;
    float rpm = 0.f;
    Vec3 worldPosition;
    Quat worldRotation;
};

template <class T>
void eraseOne(std::vector<T*>& v, T* item) {
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

}  // namespace hv
