#pragma once
// Ready-made cargo pieces: loose rigid bodies tagged "cargo" that ride on a
// truck's flat bed by friction alone. Their surfaces are tuned with the
// trucks' beds: they stay on through a 50 km/h drive and any turn a held key
// makes (steering limits the pull to about 0.3 g), and slide off in a hard
// turn at speed (a stick or wheel turned fully, about the tyres' grip) or a
// crash.
#include "platform/core/Math.h"
#include "platform/physics/Collider.h"

namespace hv {

class GameObject;
class Scene;

class CargoPieces {
public:
    // Wood and steel on a bed of friction 0.5: a piece starts to slide at
    // about 0.45 g (surfaces combine by their mean).
    static PhysicsMaterial material() { return {0.4f, 0.05f, 0.02f}; }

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
