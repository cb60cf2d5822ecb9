#pragma once
// Draws a TerrainField: a quadtree of square tiles (LodGroup), coarse far
// away and at the grid's own resolution near the camera, every tile the
// same count of vertices; skirts hang under the tile edges so that a fine
// tile beside a coarse one shows no gap, and vertex colours that
// blend the theme's grass shades, bare earth on verges and banks, sand at
// the water, and rock on steep slopes. Meshes are deferred: a headless run
// never makes them.
#include <memory>

#include "platform/core/Math.h"
#include "scenes/scenery/SceneryData.h"

namespace hv {
class GameObject;
class Material;
class Scene;
}  // namespace hv

namespace scenery {

class TerrainField;

class TerrainMeshes {
public:
    // A quadtree of tiles: roots of kRootCells cells, each drawn with
    // kNodeCells across and split into quarters when the camera comes
    // within kSplitShare of its size, down to the grid's own cells.
    static constexpr int kRootCells = 64, kNodeCells = 8;
    static constexpr float kSplitShare = 0.9f;

    // The tiles as children of `parent`, sharing `material` (Terrain
    // shading). The field is kept until the last tile has been made.
    static void build(hv::Scene& scene, hv::GameObject& parent, std::shared_ptr<const TerrainField> field,
                      const Theme& theme, std::shared_ptr<hv::Material> material);
};

}  // namespace scenery
