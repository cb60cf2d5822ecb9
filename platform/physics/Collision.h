#pragma once
// A collision contact as a component receives it in onCollisionEnter: what
// was hit and how. Pointers are valid for the duration of the call; keep the
// object (or its name or tag), not the pointers, for later.
#include "platform/core/Math.h"

namespace hv {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other collider's object
    Rigidbody* rigidbody = nullptr;    // the other's body; nullptr when static
    Collider* thisCollider = nullptr;  // the receiver's own collider in the contact
    Vec3 point;                        // deepest contact point, world
    Vec3 normal;                       // unit, from the other towards this one
    Vec3 relativeVelocity;             // this body's velocity minus the other's at the point, m/s
    float impulse = 0;                 // N*s exchanged in the step the contact began
};

}  // namespace hv
