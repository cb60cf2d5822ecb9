#pragma once
// The meshes of the world's props, built from the modelling kit in the
// low-poly style of the game: bevelled blocks, lathed posts and crowns,
// vertex colours with soft gradients (darker at the foot, lighter at the
// top). Every mesh stands on its origin (y = 0 at its foot), faces +Z and
// is painted in its own colours, so one white material serves them all and
// instances tint them. Meshes are made once per program, on first draw
// (deferred), and shared by every scene.
//
// Kinds: trees ("broadleaf", "pine", "birch", "palm", "poplar", "bush",
// "deadtree"), "rock", "lamp" (post and head, the light 5.6 m up),
// "lampGlow" (the lit head, drawn at night), "haybale", "car", "van",
// "container", "crates", "barrels", "pallets", "silo", "tank", "crane",
// "windmill", "sign", "bench", "bollard", "cone", "barrier", "pole",
// "billboard", "logpile", "gravelheap", "tent", "fencePanel" (4 m),
// "hedge" (4 m), "wallPanel" (4 m), "railPanel" (4 m of guard rail),
// "pool" (a lamp's light on the ground, for additive drawing), "bay" (a
// parking bay painted on asphalt, 3.5 m by 6.2 m, its head at +Z).
// Unknown kinds give a rock.
#include <memory>
#include <string>

#include "platform/core/Math.h"

namespace hv {
class Mesh;
}

namespace scenery {

class PropKit {
public:
    static std::shared_ptr<hv::Mesh> mesh(const std::string& kind);
    // A cheaper stand-in for far away (trees, and the props seen in numbers:
    // lamps, fences, yard stock); the mesh itself for kinds without one.
    static std::shared_ptr<hv::Mesh> farMesh(const std::string& kind);
    static bool hasFar(const std::string& kind);
    // The box (half sizes, centre height) that stands for the prop in the
    // physics, scaled 1; zero for kinds you drive through (bushes, pools).
    struct Solid {
        hv::Vec3 half;
        float centreY = 0;
    };
    static Solid solid(const std::string& kind);
    static bool isTree(const std::string& kind);
    // The key of a tree kind in a foliage colour ("pine#3a6b40"); painted
    // props take an index ("car:3", "container:2").
    static std::string treeKey(const std::string& kind, hv::Color leaf);

    static constexpr float kLampHeight = 5.6f;  // metres to the lamp's light
};

}  // namespace scenery
