#pragma once
// Ready-made cargo pieces: loose rigid bodies tagged "cargo" that ride on a
// truck's bed by friction alone. Their surfaces are tuned with the trucks'
// beds: they stay on through a 50 km/h drive and an ordinary turn, and slide
// off in a hard swerve or a crash.
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

namespace hv {

class GameObject;
class Scene;

class CargoPieces {
public:
    // Wood and steel on a steel bed: a piece starts to slide at about 0.55 g.
    static PhysicsMaterial material() { return {0.55f, 0.05f, 0.02f}; }

    // `position` is the piece's centre, in `parent`'s frame (world without a parent).
    static GameObject& crate(Scene& scene, GameObject* parent, Vec3 position, Vec3 size, float mass);
    // A standing barrel.
    static GameObject& barrel(Scene& scene, GameObject* parent, Vec3 position, float radius, float height,
                              float mass);
    // A log lying along the truck (local Z).
    static GameObject& log(Scene& scene, GameObject* parent, Vec3 position, float radius, float length,
                           float mass);
};

}  // namespace hv
