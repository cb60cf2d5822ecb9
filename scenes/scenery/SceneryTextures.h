#pragma once
// The world's generated textures, made once per program on worker threads
// (Texture::generated) and shared by every scene that asks: the ground's
// grain atlas, the road surfaces with their markings, worn asphalt and
// concrete for junctions and yards, and a dirt track.
//
// Road textures run across the road in u and along it in v, one repeat per
// kRoadRepeat metres; the verge or pavement takes u 0 .. kEdgeU and
// 1 - kEdgeU .. 1, the carriageway the rest, so one texture paints a whole
// road strip. Ground textures tile and repeat every few metres.
#include <memory>

namespace hv {
class Texture;
}

namespace scenery {

class SceneryTextures {
public:
    static constexpr float kRoadRepeat = 12;  // metres along a road per texture repeat (one dash and gap)
    static constexpr float kEdgeU = 0.08f;
    static constexpr float kGroundRepeat = 8;  // metres per repeat of asphalt, concrete

    // Red, green and blue hold grass, earth and stone grain (about 0.8 on
    // average), for the Terrain shading.
    static std::shared_ptr<hv::Texture> groundGrain();
    static std::shared_ptr<hv::Texture> countryRoad();
    static std::shared_ptr<hv::Texture> townRoad();
    static std::shared_ptr<hv::Texture> dirtTrack();
    static std::shared_ptr<hv::Texture> asphalt();
    static std::shared_ptr<hv::Texture> concrete();
    // Soft light and dark ripples for water surfaces to scroll (red).
    static std::shared_ptr<hv::Texture> ripples();
};

}  // namespace scenery
