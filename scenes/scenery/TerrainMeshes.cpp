/*
 * Turns the height grid into drawn ground as a quadtree of square tiles, where a node larger than
 * the finest has both a coarse mesh and four quarter nodes. The build call lays root nodes over
 * the grid, each node splits itself, and an LodGroup chooses between its coarse mesh and its
 * quarters. Vertices are not computed during that walk: each mesh gets a function that samples the
 * shared field, colours the points and hangs skirts round the rim. The field must therefore keep
 * its size and heights after the build call.
 */
#include "scenes/scenery/TerrainMeshes.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/LodGroup.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshWriter.h"
#include "scenes/scenery/SceneryMath.h"
#include "scenes/scenery/TerrainField.h"

namespace scenery {

using hv::Color;
using hv::Vec3;

namespace {

constexpr float kSkirt = 3;          // metres the skirts hang down
constexpr float kUnderRoad = 0.12f;  // drawn ground sinks this far under a road's middle
constexpr float kDetailMetres = 5;   // the detail texture repeats this often

Color mix(Color a, Color b, float t) { return Color::lerp(a, b, std::clamp(t, 0.f, 1.f)); }

// The ground's colour at a point; alpha picks the grain: 1 grass, 0.5
// earth, 0 stone and sand.
Color groundColour(const TerrainField& f, const Theme& th, float x, float z, float h, Vec3 n) {
    // The noise runs from -1 to 1, so halving and adding 0.5 gives a 0 to 1 blend. The theme needs
    // at least one grass colour, since the first is read without a check.
    float macro = fbm(x / 60.f, z / 60.f, 77, 3) * 0.5f + 0.5f;
    Color grass = th.grass.size() > 1
                      ? mix(rgb(th.grass[0]), rgb(th.grass[1]), smoothstep(0.25f, 0.75f, macro))
                      : rgb(th.grass[0]);
    // Hollows a little darker and richer, crests a little paler.
    float shade = std::clamp(1 + h * 0.012f, 0.9f, 1.08f);
    Color c{grass.r * shade, grass.g * shade, grass.b * shade, 1};
    float patch = fbm(x / 23.f, z / 23.f, 91, 2);
    float earth = smoothstep(0.35f, 0.65f, patch) * 0.55f;
    float road = f.roadDistance(x, z);
    earth = std::max(earth, (1 - smoothstep(0.5f, 3.f, road)) * 0.85f);  // worn verges
    // The edges are given high to low because a steeper slope has a smaller n.y: earth starts at
    // about 14 degrees (0.97) and is full at about 28 (0.88).
    earth = std::max(earth, smoothstep(0.97f, 0.88f, n.y) * 0.7f);       // banks too steep for turf
    c = mix(c, rgb(th.dirt), earth);
    float grain = 1 - earth * 0.5f;
    float sand = 1 - smoothstep(0.5f, 4.5f, f.waterDistance(x, z));
    c = mix(c, rgb(th.sand), sand);
    // Rock is mixed last, so a steep bank beside water shows rock over the sand. It begins at
    // about 31 degrees, just past where the earth weight peaks.
    float rock = smoothstep(0.86f, 0.72f, n.y);
    c = mix(c, rgb(th.rock), rock);
    grain = std::min(grain, 1 - std::max(sand, rock));
    c.a = grain;
    return c;
}

// The function keeps its own share of the field and its own copy of the theme, so it can run after
// the caller's references are gone. Positions are relative to origin, while texture coordinates
// use world metres so the detail pattern runs on across tile borders.
std::shared_ptr<hv::Mesh> tileMesh(std::shared_ptr<const TerrainField> field, const Theme& theme, int i0,
                                   int j0, int cells, int step, Vec3 origin) {
    return hv::Mesh::deferred("terrain", [field, theme, i0, j0, cells, step, origin](hv::Mesh& mesh) {
        const TerrainField& f = *field;
        int n = cells / step + 1;
        hv::MeshWriter w;
        std::vector<std::uint32_t> grid(std::size_t(n) * std::size_t(n));
        auto world = [&](int a, int b) {
            // Indices past the grid's last sample are held on it. A tile 3 cells wide and 8 deep
            // still gets 9 by 9 vertices, and its surplus columns collapse into triangles of no
            // area.
            int i = std::min(i0 + a * step, f.columns() - 1), j = std::min(j0 + b * step, f.rows() - 1);
            Vec3 p = f.origin() + Vec3{float(i) * TerrainField::kCell, 0, float(j) * TerrainField::kCell};
            p.y = f.sample(i, j);
            // Only the drawn point is lowered; the field's heights stay as they are. Points within
            // a metre of the road's edge keep their height.
            if (f.roadDistance(p.x, p.z) < -1) p.y -= kUnderRoad;
            return p;
        };
        for (int b = 0; b < n; ++b)
            for (int a = 0; a < n; ++a) {
                Vec3 p = world(a, b);
                // The slope is taken over half a cell each way whatever the step, so coarse and
                // fine tiles agree on the normal at a shared point.
                Vec3 nrm = f.normal(p.x, p.z);
                grid[std::size_t(b) * std::size_t(n) + std::size_t(a)] =
                    w.vertex(p - origin, nrm, {p.x / kDetailMetres, p.z / kDetailMetres},
                             groundColour(f, theme, p.x, p.z, p.y, nrm));
            }
        auto at = [&](int a, int b) { return grid[std::size_t(b) * std::size_t(n) + std::size_t(a)]; };
        for (int b = 0; b + 1 < n; ++b)
            for (int a = 0; a + 1 < n; ++a) {
                // The physics' split: from (a + 1, b) to (a, b + 1).
                w.triangle(at(a, b), at(a, b + 1), at(a + 1, b));
                w.triangle(at(a + 1, b), at(a, b + 1), at(a + 1, b + 1));
            }
        // Skirts: each edge's vertices again, lower, facing out of the tile.
        auto skirt = [&](int a0, int b0, int da, int db, Vec3 out) {
            std::uint32_t prevTop = 0, prevLow = 0;
            for (int k = 0; k < n; ++k) {
                std::uint32_t top = at(a0 + da * k, b0 + db * k);
                Vec3 p = world(a0 + da * k, b0 + db * k);
                // The low vertex reuses the top's normal and colour, so where a skirt fills a
                // crack between tiles of different steps it is shaded like the ground above it.
                std::uint32_t low = w.vertex(p - origin - Vec3{0, kSkirt, 0}, f.normal(p.x, p.z),
                                             {p.x / kDetailMetres, p.z / kDetailMetres},
                                             groundColour(f, theme, p.x, p.z, p.y, f.normal(p.x, p.z)));
                if (k > 0) {
                    Vec3 along{float(da), 0, float(db)};
                    // Along crossed with down gives the side that the first winding faces. For the
                    // edge at b = 0, (1, 0, 0) x (0, -1, 0) = (0, 0, -1), which matches out; the
                    // opposite edge has the same cross product but faces +z, so it takes the
                    // reversed winding.
                    bool outwardOrder = Vec3::dot(Vec3::cross(along, Vec3{0, -1, 0}), out) >= 0;
                    if (outwardOrder) {
                        w.triangle(prevTop, top, low);
                        w.triangle(prevTop, low, prevLow);
                    } else {
                        w.triangle(prevTop, low, top);
                        w.triangle(prevTop, prevLow, low);
                    }
                }
                prevTop = top, prevLow = low;
            }
        };
        skirt(0, 0, 1, 0, {0, 0, -1});
        skirt(0, n - 1, 1, 0, {0, 0, 1});
        skirt(0, 0, 0, 1, {-1, 0, 0});
        skirt(n - 1, 0, 0, 1, {1, 0, 0});
        w.buildInto(mesh);
    });
}

}  // namespace

namespace {

// Holds references to the scene and theme, so it must not outlive the build call that makes it.
struct Quadtree {
    hv::Scene& scene;
    std::shared_ptr<const TerrainField> field;
    const Theme& theme;
    std::shared_ptr<hv::Material> material;

    // A node of `cells` cells from (i0, j0), drawn with 8 cells across
    // (TerrainMeshes::kNodeCells) and, near enough, as its four quarters.
    void node(hv::GameObject& parent, int i0, int j0, int cells) {
        const TerrainField& f = *field;
        int across = std::min(cells, f.columns() - 1 - i0), down = std::min(cells, f.rows() - 1 - j0);
        if (across < 1 || down < 1) return;
        // With 8 cells across, a node of 64 cells samples each 8th point, its quarters each 4th,
        // and so on down to 8 cells at step 1, where the recursion ends.
        int step = std::max(1, cells / TerrainMeshes::kNodeCells);
        Vec3 origin = f.origin() + Vec3{float(i0) * TerrainField::kCell, 0, float(j0) * TerrainField::kCell};
        auto& o = scene.createObject("terrainTile", &parent);
        o.transform().setPosition(origin);
        auto mesh = tileMesh(field, theme, i0, j0, std::max(across, down), step, origin);
        if (step == 1) {
            o.addComponent<hv::MeshRenderer>(mesh, material).setCastShadows(false);
            return;
        }
        // The coarse mesh sits on its own child, beside the quarters, so that the group can switch
        // the two separately.
        auto& coarse = scene.createObject("coarse", &o);
        coarse.addComponent<hv::MeshRenderer>(mesh, material).setCastShadows(false);
        auto& fine = scene.createObject("fine", &o);
        int half = cells / 2;
        for (int dj : {0, half})
            for (int di : {0, half}) node(fine, i0 + di, j0 + dj, half);
        auto& lod = o.addComponent<hv::LodGroup>();
        float size = float(cells) * TerrainField::kCell;
        // Measured from the tile's corner. Half a square's diagonal is 0.707 of its side, so 0.71
        // just encloses it in plan; the switching distance also grows with size, so larger nodes
        // split from farther away.
        lod.centre = {size * 0.5f, 0, size * 0.5f};
        lod.radius = size * 0.71f;
        lod.distance = size * TerrainMeshes::kSplitShare;
        lod.near = &fine;
        lod.far = &coarse;
    }
};

}  // namespace

void TerrainMeshes::build(hv::Scene& scene, hv::GameObject& parent,
                          std::shared_ptr<const TerrainField> shared, const Theme& theme,
                          std::shared_ptr<hv::Material> material) {
    const TerrainField& field = *shared;
    Quadtree q{scene, shared, theme, std::move(material)};
    // Tiles need two samples each way, so a root that would start on the last row or column is
    // skipped. An unbuilt field has no rows and yields no tiles.
    for (int j0 = 0; j0 + 1 < field.rows(); j0 += kRootCells)
        for (int i0 = 0; i0 + 1 < field.columns(); i0 += kRootCells) q.node(parent, i0, j0, kRootCells);
}

}  // namespace scenery
