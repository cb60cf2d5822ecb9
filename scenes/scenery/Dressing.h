#pragma once
// Everything that stands on a world's ground, placed from its scenery file
// and by rule: trees in forests and scattered over open ground (clear of
// roads, water, zones and each other), street lamps along town and yard
// roads and at junctions, a few beside the road ahead of each start (so a
// night run does not begin in the dark), guard rails on the outside of sharp bends and
// along high embankments, posts along bridges, the file's rows (fences,
// hedges, walls, lines of props), props, buildings and landmarks.
//
// Props of one kind share one instanced draw; everything solid (trunks,
// posts, walls, buildings, parked cars) joins one static collider. The
// lamps' lights, and one object with every night glow (lamp heads, the
// light they throw on the ground, lit windows), start inactive and are what
// lights() hands the night presets.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "scenes/scenery/GoalBays.h"
#include "scenes/scenery/SceneryData.h"

namespace hv {
class GameObject;
class Mesh;
class Scene;
}  // namespace hv

namespace scenery {

class RoadNetwork;
class TerrainField;
struct Footprint;

struct BridgeSpan {
    hv::Vec3 from, to;
    float width;
};

// Where a level's truck starts, and the way it faces (level, unit length).
struct StartPoint {
    hv::Vec3 at, ahead;
};

class Dressing {
public:
    Dressing(hv::Scene& scene, hv::GameObject& root, const TerrainField& field, const RoadNetwork& roads,
             const SceneryFile& file, const Theme& theme, const std::vector<Footprint>& keepClear);
    ~Dressing();

    void bridges(const std::vector<BridgeSpan>& spans) { m_bridges = spans; }
    void starts(const std::vector<StartPoint>& starts) { m_starts = starts; }
    void goalBays(const std::vector<GoalBay>& bays) { m_goalBays = bays; }
    void dress();
    const std::vector<hv::GameObject*>& lights() const { return m_lights; }

    // One prop to draw: mesh key (PropKit), pose, scale and tint; solid
    // props also stand in the collider.
    void put(const std::string& key, hv::Vec3 at, float yaw, hv::Vec3 scale = hv::Vec3::one(),
             hv::Color tint = {}, bool solid = true);
    // Whether a circle of `radius` metres there is free of roads, zones,
    // water and what has been placed, and on ground flat enough.
    bool freeAt(hv::Vec3 at, float radius, float roadGap = 2) const;
    void occupy(hv::Vec3 at, float radius);
    float groundAt(float x, float z) const;
    // A lamp post at `at` reaching out towards `facing` (yaw degrees).
    void lamp(hv::Vec3 at, float yaw);
    // Meshes of one's own (buildings, landmarks) in the world; `glow` ones
    // show at night only; `far`, when given, draws in place of the mesh
    // from afar.
    void addMesh(std::shared_ptr<hv::Mesh> mesh, bool glow, std::shared_ptr<hv::Mesh> far = nullptr);
    void addSolid(hv::Vec3 centre, hv::Vec3 half, float yaw);
    const Theme& theme() const { return m_theme; }
    const TerrainField& field() const { return m_field; }
    const RoadNetwork& roads() const { return m_roads; }
    hv::Scene& scene() { return m_scene; }

private:
    struct Placed {
        hv::Vec3 at;
        float yaw;
        hv::Vec3 scale;
        hv::Color tint;
    };
    void trees();
    void forest(const Forest& f);
    void scatter();
    void streetLamps();
    void startLamps();
    bool lampWithin(hv::Vec3 p, float metres) const;
    void guardRails();
    void bridgePosts();
    void rows();
    void props();
    void flush();
    float zoneDistance(hv::Vec3 p) const;

    hv::Scene& m_scene;
    hv::GameObject& m_root;
    const TerrainField& m_field;
    const RoadNetwork& m_roads;
    const SceneryFile& m_file;
    Theme m_theme;
    const std::vector<Footprint>& m_keep;
    std::vector<BridgeSpan> m_bridges;
    std::vector<StartPoint> m_starts;
    std::vector<GoalBay> m_goalBays;
    std::map<std::string, std::vector<Placed>> m_props, m_glows;
    std::vector<std::pair<std::shared_ptr<hv::Mesh>, std::shared_ptr<hv::Mesh>>> m_meshes;  // near, far
    std::vector<std::shared_ptr<hv::Mesh>> m_glowMeshes;
    std::vector<hv::Vec3> m_solidVerts;
    std::vector<std::uint32_t> m_solidIndices;
    std::vector<hv::GameObject*> m_lights;
    // Cells of kCell metres over the field, true where something stands.
    std::vector<bool> m_taken;
    int m_cols = 0, m_rows = 0;
    std::uint32_t m_seed;
};

}  // namespace scenery
