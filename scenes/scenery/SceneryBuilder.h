#pragma once
// Builds the world a run drives through, from its scenery file and around
// the gameplay pieces of the levels it holds: the ground (a height field
// the physics drives on, drawn in tiles), the roads and junctions, bridges
// where roads cross the levels' water, the water itself, trees, street
// lamps, guard rails, fences, buildings, landmarks and props, and one
// static collider for everything that stands in the way. Only the run's
// world is built: a career level's, free mode's, or the parking lots'.
//
// The lamps' lights and the glows that go with them (lit windows, lamp
// heads, the pools of light on the ground) are returned inactive: the
// scene's night presets switch them on. Every mesh is deferred, so a
// headless run pays only for the physics.
#include <memory>
#include <string>
#include <vector>

#include "scenes/gameplay/GameplayData.h"
#include "scenes/gameplay/WorldLayout.h"

namespace hv {
class GameObject;
class Scene;
}  // namespace hv

namespace scenery {

class RoadNetwork;
class TerrainField;

struct SceneryPlan {
    std::string name;  // the scenery file: career_NN, free or parking
    std::vector<const gameplaydata::LevelLayout*> levels;
    std::vector<worldlayout::LevelPieces> pieces;  // the levels' world pieces, in the same order
    // Where the run's drivable ground ends (the level's own bounds, else its
    // world's ground) and the width of the bank just inside it.
    gameplaydata::Box edge;
    float edgeBank = 0;
    int targetLot = 0;  // parking: the lot (1..12) whose bay is painted as the target; 0 none
};

// A plan's roads and ground, worked out without a scene.
struct SceneryGround {
    std::shared_ptr<RoadNetwork> roads;
    std::shared_ptr<TerrainField> field;
};

class SceneryBuilder {
public:
    // The world for `mode` (as RunMode numbers it) and `level`: parking (4)
    // holds the twelve lots (`level` the one driven), free mode (1) its own
    // map, any other mode the career level (clamped to 1..15). `world` and `yard` are the
    // grounds of the career and free worlds and of the parking lots.
    static SceneryPlan planFor(int mode, int level, const std::vector<gameplaydata::LevelLayout>& career,
                               const std::vector<gameplaydata::LevelLayout>& parking,
                               const gameplaydata::World& world, const gameplaydata::World& yard);
    // Builds under `root`; returns the objects night switches on.
    static std::vector<hv::GameObject*> build(hv::Scene& scene, hv::GameObject& root,
                                              const SceneryPlan& plan);
    static SceneryGround ground(const SceneryPlan& plan);
};

}  // namespace scenery
