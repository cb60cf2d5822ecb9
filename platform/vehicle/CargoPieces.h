#pragma once
// Ready-made cargo pieces: loose rigid bodies tagged "cargo" that ride on a
// truck's flat bed by friction alone (what lies round rides in bunks). Their surfaces are tuned with the
// trucks' beds: they stay on through a 50 km/h drive and any turn a held key
// makes (steering limits the pull to about 0.3 g), and slide off in a hard
// turn at speed (a stick or wheel turned fully, about the tyres' grip) or a
// crash.
#include <vector>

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
    // A standing gas bottle: a foot ring, a domed shoulder and a valve
    // under its guard collar (bottleOutline), its collider the hull of
    // that outline turned round kBottleSides times, as it is drawn.
    static GameObject& bottle(Scene& scene, GameObject* parent, Vec3 position, float radius, float height,
                              float mass);
    static constexpr int kBottleSides = 16;
    // The bottle's outline from the foot's middle up to the valve's top
    // (x out from the axis, y up from the centre), ready to turn about +Y.
    static std::vector<Vec2> bottleOutline(float radius, float height);
    // A log lying along the truck (local Z). It rolls as freely as a drum
    // on its side: a bend rolls it off unless bunks hold it.
    static GameObject& log(Scene& scene, GameObject* parent, Vec3 position, float radius, float length,
                           float mass);
    // A pipe lying along the truck, its collider the cylinder of its outside
    // (nothing rides in the bore). It rolls as a log does.
    static GameObject& pipe(Scene& scene, GameObject* parent, Vec3 position, float radius, float length,
                            float mass);
    // A loose log bunk: a beam across the bed (`size`: width, height,
    // depth along the truck) with a stake rising `stakeHeight` over it at
    // each end. What lies round on it is held from rolling and presses it
    // down, so the whole load slides as a crate does, and no sooner.
    static GameObject& bunk(Scene& scene, GameObject* parent, Vec3 position, Vec3 size, float stakeHeight,
                            float mass);
    // A stake's box and where it stands on the beam (side -1 or 1), for the
    // collider and the model alike.
    static Vec3 stakeSize(Vec3 size, float stakeHeight);
    static Vec3 stakeAt(Vec3 size, float stakeHeight, float side);
};

}  // namespace hv
