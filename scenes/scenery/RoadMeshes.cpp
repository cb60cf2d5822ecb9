/*
 * Turns a road network into scene objects that can be drawn. A road piece becomes a cross-section
 * swept along its points, and a junction becomes a flat triangulated polygon. The cross-section
 * and the material are chosen separately but by the same tests, bridge first and then style, so
 * the two choices must be changed together. Geometry is built in deferred callbacks, which hold
 * their own copies of the data they need. Pieces also get straight child stretches for the
 * minimap.
 */
#include "scenes/scenery/RoadMeshes.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/packages/MinimapRoad.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshWriter.h"
#include "platform/render/ShapeBuilder.h"
#include "scenes/scenery/RoadNetwork.h"
#include "scenes/scenery/SceneryTextures.h"

namespace scenery {

using hv::Color;
using hv::Vec2;
using hv::Vec3;

namespace {

constexpr float kMapStretch = 45;  // metres of road per minimap stretch

struct Look {
    // Points run across the road (x) and up (y), with one u per point. Strips colour the faces
    // between neighbouring points: seven for eight open points, eight when closed.
    hv::SweepProfile profile;
    float vPerMetre;
};

Look lookOf(const RoadLine& r) {
    const float h = r.width * 0.5f, e = SceneryTextures::kEdgeU, s = RoadMeshes::kSurface;
    Look l;
    // Tested before the style, so a bridge looks the same whatever its style says.
    if (r.bridge) {
        // A deck with a kerb either side, its edges and underside concrete;
        // clockwise, so that it faces out.
        const float k = 0.2f, b = RoadMeshes::kDeckEdge, d = -RoadMeshes::kDeckDepth;
        l.profile.points = {{-h - b, d}, {-h - b, k}, {-h, k},    {-h, s},
                            {h, s},      {h, k},      {h + b, k}, {h + b, d}};
        l.profile.closed = true;
        // The upright kerb faces take slivers of u 0.01 wide, which leaves e to 1 - e for the
        // carriageway.
        l.profile.u = {0, 0.01f, e - 0.01f, e, 1 - e, 1 - e + 0.01f, 0.99f, 1};
        const Color concrete{0.78f, 0.77f, 0.74f, 1}, white{1, 1, 1, 1};
        // The eighth colour belongs to the closing face, from the last point back to the first:
        // the underside, darkened to half grey.
        l.profile.strips = {concrete, white, concrete, white,
                            concrete, white, concrete, {0.5f, 0.5f, 0.5f, 1}};
        l.vPerMetre = 1 / SceneryTextures::kRoadRepeat;
        return l;
    }
    switch (r.style) {
        case RoadStyle::Country:
            l.profile.points = {{-h - 1.4f, -0.05f}, {-h, s}, {h, s}, {h + 1.4f, -0.05f}};
            l.profile.u = {0, e, 1 - e, 1};
            l.vPerMetre = 1 / SceneryTextures::kRoadRepeat;
            break;
        case RoadStyle::Town: {
            const float p = RoadMeshes::kPavement, k = RoadMeshes::kKerb;
            l.profile.points = {{-h - p, -0.06f}, {-h - p, k}, {-h, k},    {-h, s},
                                {h, s},           {h, k},      {h + p, k}, {h + p, -0.06f}};
            l.profile.u = {0, 0.002f, e - 0.004f, e, 1 - e, 1 - e + 0.004f, 0.998f, 1};
            const Color slab{1, 1, 1, 1}, kerb{0.86f, 0.86f, 0.84f, 1};
            l.profile.strips = {slab, slab, kerb, {1, 1, 1, 1}, kerb, slab, slab};
            l.vPerMetre = 1 / SceneryTextures::kRoadRepeat;
            break;
        }
        case RoadStyle::Yard:
            l.profile.points = {{-h - 0.6f, -0.05f}, {-h, s}, {h, s}, {h + 0.6f, -0.05f}};
            // Here u follows metres instead of running from 0 to 1, so a wider yard shows more
            // slabs, not stretched ones: a width of 8 gives -0.5 to 0.5 between the edges.
            l.profile.u = {(-h - 0.6f) / 8, -h / 8, h / 8, (h + 0.6f) / 8};
            l.vPerMetre = 1 / SceneryTextures::kGroundRepeat;
            break;
        case RoadStyle::Dirt:
            l.profile.points = {{-h - 0.8f, -0.05f}, {-h, s * 0.5f}, {h, s * 0.5f}, {h + 0.8f, -0.05f}};
            // The carriageway takes u 0.1 to 0.9 at any width, so the texture stretches with the
            // track.
            l.profile.u = {0, 0.1f, 0.9f, 1};
            l.vPerMetre = 1.f / 8;
            break;
    }
    return l;
}

std::shared_ptr<hv::Material> material(const char* name, std::shared_ptr<hv::Texture> texture) {
    auto m = std::make_shared<hv::Material>(name);
    m->setMainTexture(std::move(texture));
    m->setFloat("_Wet", 1);
    return m;
}

struct Materials {
    std::shared_ptr<hv::Material> country, town, yard, dirt, asphalt;
    const std::shared_ptr<hv::Material>& of(const RoadLine& r) const {
        // Must come first, as in lookOf: the deck's u values are laid out like the town road's,
        // kerbs included.
        if (r.bridge) return town;
        switch (r.style) {
            case RoadStyle::Town: return town;
            case RoadStyle::Yard: return yard;
            case RoadStyle::Dirt: return dirt;
            default: return country;
        }
    }
};

void mapStretches(hv::Scene& scene, hv::GameObject& parent, const RoadLine& r) {
    // Rounds to the nearest count, but never to none: 100 m gives two stretches of 50 m, and 20 m
    // rounds to 0 and is raised to 1.
    int n = std::max(1, int(std::round(r.length() / kMapStretch)));
    for (int k = 0; k < n; ++k) {
        float s0 = r.length() * float(k) / float(n), s1 = r.length() * float(k + 1) / float(n);
        Vec3 a = r.at(s0), b = r.at(s1), d = b - a;
        auto& o = scene.createObject("mapRoad", &parent);
        o.transform().setPosition((a + b) * 0.5f);
        // Yaw from +Z towards +X: a stretch along +X gives atan2(1, 0), 90 degrees. Slope is left
        // out here and in the length below.
        o.transform().setRotation(hv::Quat::euler(0, std::atan2(d.x, d.z) * 180.f / hv::kPi, 0));
        o.addComponent<hv::MinimapRoad>(std::hypot(d.x, d.z), r.width);
    }
}

}  // namespace

void RoadMeshes::build(hv::Scene& scene, hv::GameObject& parent, const RoadNetwork& roads) {
    Materials m{material("countryRoad", SceneryTextures::countryRoad()),
                material("townRoad", SceneryTextures::townRoad()),
                material("yard", SceneryTextures::concrete()),
                material("dirtTrack", SceneryTextures::dirtTrack()),
                material("junction", SceneryTextures::asphalt())};
    // Overrides the full wetness that material() sets.
    m.dirt->setFloat("_Wet", 0.4f);
    for (const RoadLine& piece : roads.pieces()) {
        auto& o = scene.createObject("roadPiece", &parent);
        // Needs at least one point in the piece.
        Vec3 origin = piece.points.front() + Vec3{0, piece.lift, 0};
        o.transform().setPosition(origin);
        Look look = lookOf(piece);
        std::vector<Vec3> path;
        // Relative to the origin, so the path starts at zero and the lift cancels out; the
        // transform alone carries it.
        for (Vec3 p : piece.points) path.push_back(p + Vec3{0, piece.lift, 0} - origin);
        // Captures by value, since the callback can run after this loop's locals are gone.
        auto mesh = hv::Mesh::deferred("road", [path, look](hv::Mesh& out) {
            hv::SweepOptions opt;
            opt.vPerMetre = look.vPerMetre;
            auto swept = hv::ShapeBuilder::sweep(path, look.profile, {}, opt);
            out.set(swept->vertices(), swept->normals(), swept->colors(), swept->indices(), swept->uvs());
        });
        // A bridge's deck shades the water under it; roads on the ground cast nothing.
        o.addComponent<hv::MeshRenderer>(mesh, m.of(piece)).setCastShadows(piece.bridge);
        mapStretches(scene, o, piece);
    }
    for (const Junction& j : roads.junctions()) {
        auto& o = scene.createObject("junction", &parent);
        o.transform().setPosition(j.centre);
        std::vector<Vec2> outline;
        // The ground plane in two dimensions: z is stored as y, and corner heights are dropped.
        for (Vec3 p : j.outline) outline.push_back({p.x - j.centre.x, p.z - j.centre.z});
        Vec3 c = j.centre;
        auto mesh = hv::Mesh::deferred("junction", [outline, c](hv::Mesh& out) {
            hv::MeshWriter w;
            auto tris = hv::ShapeBuilder::triangulate(outline);
            auto at = [&](std::uint32_t i) { return Vec3{outline[i].x, kJunction, outline[i].y}; };
            auto uv = [&](std::uint32_t i) {
                // Adding the centre back ties the texture to world position, so it doesn't restart
                // at each junction: a corner at -4 from a centre at 100 samples 96.
                return Vec2{(outline[i].x + c.x) / SceneryTextures::kGroundRepeat,
                            (outline[i].y + c.z) / SceneryTextures::kGroundRepeat};
            };
            // Indices come in threes; an empty result draws nothing.
            for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
                w.flatTriangle(at(tris[t]), at(tris[t + 1]), at(tris[t + 2]), Vec3::up(),
                               {uv(tris[t]), uv(tris[t + 1]), uv(tris[t + 2])});
            w.buildInto(out);
        });
        o.addComponent<hv::MeshRenderer>(mesh, m.asphalt).setCastShadows(false);
    }
}

}  // namespace scenery
