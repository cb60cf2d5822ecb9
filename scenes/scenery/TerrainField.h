#pragma once
// The ground of a world as a height grid, the one the physics drives on
// and the one drawn: gentle rolling hills from noise, a ridge rising round
// the edge of the world (farther than `margin` from every road and
// gameplay place), level ground along the roads and wherever the level
// keeps a zone (so routes drive as they always did, at y = 0), banks that
// run down from the roads into cuttings and up onto embankments, hollows
// dug under the level's water, and hand-placed mounds, flats and lakes.
// Where the run's world has an edge (its drivable ground), the grid covers
// all of it and climbs steeply just inside that edge: a bank no truck
// drives over.
//
// Heights between samples follow the same two triangles per cell as the
// physics' height field (split from (i + 1, j) to (i, j + 1)), so what is
// drawn is what the wheels meet.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "scenes/scenery/SceneryData.h"

namespace scenery {

class RoadNetwork;

// A box standing on the ground: centre, half sizes along its own x and z,
// turned by yaw degrees.
struct Footprint {
    hv::Vec3 centre;
    float halfX = 1, halfZ = 1;
    float yaw = 0;
    // How far `p` lies outside the box, seen from above (0 inside).
    float distance(hv::Vec3 p) const;
    // The same, below 0 inside: minus the distance to the nearest side.
    float signedDistance(hv::Vec3 p) const;
    bool contains(hv::Vec3 p, float margin = 0) const { return distance(p) <= margin; }
};

class TerrainField {
public:
    static constexpr float kCell = 4;            // metres between samples
    static constexpr float kWaterLevel = -0.5f;  // of the level's water, below the roads
    static constexpr float kBasinDepth = -2.2f;

    struct Inputs {
        Terrain params;
        const RoadNetwork* roads = nullptr;
        std::vector<Footprint> keepLevel;  // zones, walkways, camera stands: level at 0
        std::vector<Footprint> water;      // the level's water: dug out
        std::vector<Footprint> floors;     // solid ground of the level: the terrain stays at or above 0
        std::vector<Footprint> lakes;      // decoration water: dug out
        std::vector<Footprint> channels;   // water running under a bridge: dug out under the road too
        // The edge of the drivable world and the width of the strip inside
        // it that the bank stands on (no edge where edgeBank is 0).
        Footprint edge;
        float edgeBank = 0;
    };
    static constexpr float kEdgeRise = 14;  // metres the bank climbs above the ground inside it

    void build(const Inputs& in);

    int columns() const { return m_cols; }
    int rows() const { return m_rows; }
    // Row by row (z), each row along x: what HeightfieldCollider takes.
    const std::vector<float>& heights() const { return m_heights; }
    // The world position of sample (0, 0) and of the grid's middle.
    hv::Vec3 origin() const { return {m_x0, 0, m_z0}; }
    hv::Vec3 middle() const;
    float sample(int i, int j) const {
        return m_heights[std::size_t(j) * std::size_t(m_cols) + std::size_t(i)];
    }

    float height(float x, float z) const;
    hv::Vec3 normal(float x, float z) const;
    bool inside(float x, float z, float border = 0) const;
    // The part of the grid round what is placed (roads, zones, water), out
    // to the foot of the ridge and a little up it: where scenery is spread.
    bool nearPlaced(float x, float z) const {
        return x >= m_near[0] && z >= m_near[1] && x <= m_near[2] && z <= m_near[3];
    }
    const float* nearBounds() const { return m_near; }
    // Metres from the nearest road's edge (below 0 on a road), nearest
    // water (level's or lake), and nearest kept zone; large where far.
    float roadDistance(float x, float z) const { return lookup(m_road, x, z); }
    float waterDistance(float x, float z) const { return lookup(m_water, x, z); }
    float clearance(float x, float z) const { return lookup(m_clear, x, z); }
    // How far the rolling ground was pulled towards the roads' level there
    // (0 untouched .. 1 fully level): verges and banks.
    float levelled(float x, float z) const { return lookup(m_level, x, z); }

private:
    float lookup(const std::vector<float>& grid, float x, float z) const;

    int m_cols = 0, m_rows = 0;
    float m_x0 = 0, m_z0 = 0;
    float m_near[4] = {0, 0, 0, 0};
    std::vector<float> m_heights, m_road, m_water, m_clear, m_level;
};

// Smooth value noise in -1..1 with a wavelength of 1, and its sum over
// octaves (each half the size and height of the last).
float noise2(float x, float z, std::uint32_t seed);
float fbm(float x, float z, std::uint32_t seed, int octaves);

}  // namespace scenery
