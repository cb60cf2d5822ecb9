#pragma once
// Buildings in the game's low-poly style, from a footprint, a height and a
// style: walls with a plinth, rows of windows on every floor (shop fronts,
// office ribbons, roller doors on sheds), a door facing the street, and a
// gable, hipped or flat roof with its overhang; barns red with white
// trims, warehouses ribbed. Each building also has its windows again as a
// warm glow, a share of them lit, drawn at night.
//
// place() builds a scenery file's buildings and lines its town roads with
// houses and shops facing the street, joining them into a few meshes.
#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "scenes/scenery/SceneryData.h"

namespace hv {
class MeshWriter;
}

namespace scenery {

class Dressing;

struct BuildingSpec {
    std::string style = "house";
    hv::Vec3 position;  // the middle of its foot
    float yaw = 0;      // its front faces this way (+Z turned by yaw)
    hv::Vec3 size{10, 6, 8};
    std::string roof;  // empty: the style's
    hv::Color wall, roofColor;
    std::uint32_t seed = 1;
};

class BuildingKit {
public:
    // Appends the building to `body` and its lit windows to `glow`; without
    // `trim`, its walls and roof alone (the look from afar).
    static void build(const BuildingSpec& spec, hv::MeshWriter& body, hv::MeshWriter& glow, bool trim = true);
    static void place(Dressing& dressing, const SceneryFile& file);
};

}  // namespace scenery
