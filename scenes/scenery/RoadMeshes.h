#pragma once
// Draws a RoadNetwork: each road piece swept along its centre line with
// the cross-section of its style (asphalt with verges; asphalt between
// kerbs and pavements; a concrete apron; a dirt track), one textured mesh a
// piece with its markings in the texture; each junction a patch of plain
// asphalt (or concrete, or earth) filling its outline. Surfaces stand a
// couple of centimetres over the level ground (junctions a little more, so
// they cover the pieces' mouths). Each piece also carries the short
// MinimapRoad stretches the minimap draws. Meshes are deferred.
#include <memory>

namespace hv {
class GameObject;
class Scene;
}  // namespace hv

namespace scenery {

class RoadNetwork;

class RoadMeshes {
public:
    static constexpr float kSurface = 0.02f;   // metres the carriageway stands over y = 0
    static constexpr float kJunction = 0.03f;  // and a junction's patch
    static constexpr float kKerb = 0.17f;      // town pavements
    static constexpr float kPavement = 3;      // metres of pavement beside a town road
    static constexpr float kDeckEdge = 0.5f;   // metres of a bridge's edge beside its carriageway
    static constexpr float kDeckDepth = 0.9f;  // and how deep its deck is

    static void build(hv::Scene& scene, hv::GameObject& parent, const RoadNetwork& roads);
};

}  // namespace scenery
