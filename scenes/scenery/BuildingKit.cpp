/*
 * Turns building specs into meshes and fills a scenery file's towns with them. Placement takes the
 * file's own buildings first, then tries rows of seeded ones along town roads; those accepted gain
 * a solid and occupied ground, and collect in batches by map square. A batch becomes three
 * deferred meshes: walls with trim, lit windows, and a plain far version. When one is needed, its
 * specs run through the builder, which models a building at the origin with its front to +Z, then
 * turns and moves it into place. Variety comes from hashing seeds, so near and far versions of a
 * building agree.
 */
#include "scenes/scenery/BuildingKit.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshWriter.h"
#include "platform/render/ShapeBuilder.h"
#include "scenes/scenery/Dressing.h"
#include "scenes/scenery/RoadMeshes.h"
#include "scenes/scenery/RoadNetwork.h"
#include "scenes/scenery/SceneryMath.h"
#include "scenes/scenery/TerrainField.h"

namespace scenery {

using hv::Color;
using hv::MeshBuilder;
using hv::MeshWriter;
using hv::Quat;
using hv::ShapeBuilder;
using hv::Vec2;
using hv::Vec3;

namespace {

// Storey height in metres. It both turns a building's height into a floor count and spaces the
// window rows, so the two stay in step.
constexpr float kFloor = 3;
constexpr float kBatchCell = 60;  // metres: the squares buildings are joined by
constexpr Color kPane{0.2f, 0.26f, 0.32f, 1};
constexpr Color kFrame{0.92f, 0.9f, 0.85f, 1};
constexpr Color kLit{1, 0.8f, 0.48f, 1};
constexpr Color kDoor{0.42f, 0.28f, 0.18f, 1};

// Repeatable mixing of two numbers; unsigned overflow wraps and is part of the mix. Buildings are
// built once for near and once for far, so a choice such as gable or hip must come from here and
// not from a running random generator.
std::uint32_t hashOf(std::uint32_t a, std::uint32_t b) {
    std::uint32_t h = a * 0x9e3779b9u ^ (b + 0x7f4a7c15u) * 0x85ebca6bu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return h;
}
// Uses the low 16 bits only, giving 0 to 1 with both ends possible. Callers shift the hash right
// to read a different stretch of bits.
float fraction(std::uint32_t h) { return float(h & 0xffff) / 65535.f; }

// One side of the building: its middle at the foot, its outward normal and
// the way along it (to the right, seen from outside).
struct Face {
    Vec3 foot, out, along;
    float width;
};

// A flat panel standing `lift` metres proud of a face.
void panel(MeshWriter& w, const Face& f, float x, float y0, float width, float height, float lift, Color c) {
    // x is measured along the face from its middle, and y0 is the height of the panel's lower edge
    // above the face's foot. Stacked panels need different lifts, or they would lie in one plane
    // and flicker.
    w.setColor(c);
    Vec3 o = f.foot + f.along * x + f.out * lift;
    Vec3 a = o + f.along * (-width / 2) + Vec3{0, y0, 0}, b = o + f.along * (width / 2) + Vec3{0, y0, 0};
    w.flatQuad(a, b, b + Vec3{0, height, 0}, a + Vec3{0, height, 0}, f.out);
}

struct Facade {
    const BuildingSpec& spec;
    MeshWriter& body;
    MeshWriter& glow;
    // Where the facade's small parts go (panes, frames, doors, ribs): the
    // body, or nowhere for the plain look from afar, which has square walls.
    MeshWriter& trim;
    // True for the far version: walls then use a square box in place of a bevelled one, and trim
    // points at a writer that is thrown away.
    bool plain;
    float w, h, d;

    // Layers frame, pane and light at 0.025, 0.04 and 0.05 m, so the larger frame shows only round
    // the edge. The hash of seed and k lights about 55% of windows, and the lit pane goes to the
    // separate glow writer.
    void window(const Face& f, float x, float y, float ww, float wh, std::uint32_t k) {
        panel(trim, f, x, y - 0.08f, ww + 0.22f, wh + 0.16f, 0.025f, kFrame);
        panel(trim, f, x, y, ww, wh, 0.04f, kPane);
        if (fraction(hashOf(spec.seed, k)) < 0.55f)
            panel(glow, f, x, y + 0.02f, ww - 0.04f, wh - 0.04f, 0.05f, kLit);
    }
    // Windows along a face, floor by floor, leaving room for a door.
    void windows(const Face& f, int floors, float spacing, float ww, float wh, bool doorway,
                 std::uint32_t salt) {
        // Keeps 1.2 m of the width clear and shares the rest out evenly. A 10 m face at 2.6 m
        // spacing gets int(8.8 / 2.6) = 3 windows, centred at -2.93, 0 and 2.93. A narrow face
        // still gets one.
        int n = std::max(1, int((f.width - 1.2f) / spacing));
        for (int fl = 0; fl < floors; ++fl)
            for (int i = 0; i < n; ++i) {
                float x = (float(i) - float(n - 1) * 0.5f) * (f.width - 1.2f) / float(std::max(n, 1)) * 1.f;
                if (n == 1) x = 0;
                // The door stands at x = 0 on the ground floor, so a window centred within 1.1 m
                // of it is left out; the floors above keep theirs.
                if (doorway && fl == 0 && std::fabs(x) < 1.1f) continue;
                window(f, x, float(fl) * kFloor + 0.95f, ww, wh, salt + std::uint32_t(fl * 31 + i));
            }
    }
    void door(const Face& f, Color c, float width = 1.1f) {
        panel(trim, f, 0, 0.05f, width + 0.24f, 2.3f, 0.025f, kFrame);
        panel(trim, f, 0, 0.05f, width, 2.15f, 0.04f, c);
        trim.setColor(scaled(spec.wall, 0.7f));
        // The step is 0.9 m deep, so a centre 0.45 m out puts its back edge against the wall. Its
        // yaw comes from the face's normal.
        Vec3 step = f.foot + f.out * 0.45f;
        trim.append(*MeshBuilder::box({width + 0.8f, 0.18f, 0.9f}), step + Vec3{0, 0.09f, 0},
                    Quat::euler(0, std::atan2(f.out.x, f.out.z) * 180.f / hv::kPi, 0));
    }
    // The order is relied on by index: 0 is the front (+Z), 1 the back, 2 the +X side and 3 the -X
    // side. Front and back span the width, the other two the depth.
    std::vector<Face> faces() const {
        return {{{0, 0, d / 2}, {0, 0, 1}, {1, 0, 0}, w},
                {{0, 0, -d / 2}, {0, 0, -1}, {-1, 0, 0}, w},
                {{w / 2, 0, 0}, {1, 0, 0}, {0, 0, -1}, d},
                {{-w / 2, 0, 0}, {-1, 0, 0}, {0, 0, 1}, d}};
    }
};

// The walls rise from y = 0 to the full height, where the roofs start. The darker base course is
// 0.12 m larger overall, so it stands 0.06 m proud on each side.
void walls(Facade& l, Color wall) {
    l.body.append(l.plain ? *MeshBuilder::box({l.w, l.h, l.d}, wall)
                          : *MeshBuilder::bevelBox({l.w, l.h, l.d}, 0.12f, wall),
                  {0, l.h / 2, 0});
    l.body.append(*MeshBuilder::box({l.w + 0.12f, 0.5f, l.d + 0.12f}, scaled(wall, 0.72f)), {0, 0.25f, 0});
}

// The triangle is drawn across the depth and extruded along the span; the 90 degree turn then lays
// the extrusion along the width. Rise is measured from the wall top to the ridge.
void gableRoof(Facade& l, Color roof, float rise, float overhang) {
    float hd = l.d / 2 + overhang, span = l.w + 2 * overhang;
    std::vector<Vec2> outline{{-hd, 0}, {0, rise}, {hd, 0}};
    auto prism = ShapeBuilder::extrude(outline, span, roof);
    // The ridge runs along the building's width.
    l.body.append(*prism, {0, l.h, 0}, Quat::euler(0, 90, 0));
    // Scaling the rise by the same ratio as the half depth keeps the gable's slope equal to the
    // roof's. With depth 10, overhang 0.45 and rise 3.8 it peaks at 3.49.
    float inner = rise * (l.d / 2) / hd;
    auto gable = ShapeBuilder::extrude({{-l.d / 2, 0}, {0, inner}, {l.d / 2, 0}}, l.w, l.spec.wall);
    l.body.append(*gable, {0, l.h, 0}, Quat::euler(0, 90, 0));
    // Eaves' shadow line and a chimney.
    l.body.append(*MeshBuilder::box({0.7f, rise + 0.6f, 0.7f}, scaled(l.spec.wall, 0.8f)),
                  {l.w * 0.28f, l.h + rise * 0.55f + 0.3f, l.d * 0.12f});
}

void hipRoof(Facade& l, Color roof, float rise, float overhang) {
    float hw = l.w / 2 + overhang, hd = l.d / 2 + overhang;
    // Four segments make a square pyramid. The lathe takes a radius to the corner, which is half
    // the side times the root of two: a half width of 4.45 needs 6.29.
    auto pyramid = ShapeBuilder::lathe({{hw * std::sqrt(2.f), 0}, {0, rise}}, 4, roof);
    l.body.append(*pyramid, {0, l.h, 0}, Quat::euler(0, 45, 0), {1, 1, hd / hw});
}

// Four rim boxes stand on the wall top, the first two along the width and the last two along the
// depth. The rim goes to the body, so it remains in the far version, while the roof plant goes to
// the trim and does not.
void flatRoof(Facade& l, Color rim, std::uint32_t seed) {
    l.body.setColor(rim);
    for (int k = 0; k < 4; ++k) {
        bool alongX = k < 2;
        float s = k % 2 ? 1.f : -1.f;
        Vec3 size = alongX ? Vec3{l.w + 0.2f, 0.6f, 0.3f} : Vec3{0.3f, 0.6f, l.d + 0.2f};
        Vec3 at = alongX ? Vec3{0, l.h + 0.3f, s * l.d / 2} : Vec3{s * l.w / 2, l.h + 0.3f, 0};
        l.body.append(*MeshBuilder::box(size, rim), at);
    }
    // Plant on the roof.
    Color plant{0.66f, 0.68f, 0.7f, 1};
    // The offsets stay within a quarter of the width and depth from the middle, which keeps the
    // plant back from the rim on buildings of ordinary size.
    for (int k = 0; k < 2; ++k) {
        float x = (fraction(hashOf(seed, std::uint32_t(k) + 9)) - 0.5f) * l.w * 0.5f;
        float z = (fraction(hashOf(seed, std::uint32_t(k) + 19)) - 0.5f) * l.d * 0.5f;
        l.trim.append(*MeshBuilder::bevelBox({1.6f, 1.0f, 1.2f}, 0.1f, plant), {x, l.h + 0.5f, z});
    }
}

}  // namespace

// Appends to the two writers, so a whole batch can share them. An unknown style is built as a
// house, and only the house branch reads the spec's roof name.
void BuildingKit::build(const BuildingSpec& s, MeshWriter& bodyOut, MeshWriter& glowOut, bool trim) {
    MeshWriter body, glow, dropped;
    // The facade holds references to these local writers and to the spec, so it must not outlive
    // this call.
    Facade l{s, body, glow, trim ? body : dropped, !trim, s.size.x, s.size.y, s.size.z};
    const std::string& st = s.style;
    int floors = std::max(1, int(std::round(l.h / kFloor)));
    auto f = l.faces();
    std::string roof = s.roof;
    if (st == "barn") {
        Color red{0.66f, 0.2f, 0.15f, 1};
        walls(l, red);
        // The corner posts go straight to the body, not the trim, so the barn keeps them from
        // afar.
        for (float x : {-1.f, 1.f})
            for (float z : {-1.f, 1.f})
                body.append(*MeshBuilder::box({0.3f, l.h, 0.3f}, kFrame),
                            {x * l.w / 2, l.h / 2, z * l.d / 2});
        // Big double doors with their white braces.
        panel(l.trim, f[0], 0, 0.05f, 4.4f, 4.2f, 0.03f, kFrame);
        panel(l.trim, f[0], 0, 0.15f, 4.0f, 4.0f, 0.05f, scaled(red, 0.85f));
        panel(l.trim, f[0], 0, 4.6f, 1.2f, 1.0f, 0.04f, kPane);
        gableRoof(l, {0.28f, 0.27f, 0.3f, 1}, l.d * 0.45f, 0.5f);
    } else if (st == "warehouse" || st == "shed" || st == "garage") {
        walls(l, s.wall);
        // The two sides run along z in opposite directions, so the sign flip puts their ribs at
        // the same z. A depth of 8 gives ribs at -3, -1.4, 0.2, 1.8 and 3.4.
        for (int side : {2, 3})
            for (float z = -l.d / 2 + 1; z < l.d / 2 - 0.5f; z += 1.6f)
                panel(l.trim, f[std::size_t(side)], z * (side == 2 ? -1.f : 1.f), 0.5f, 0.12f, l.h - 0.6f,
                      0.03f, scaled(s.wall, 0.86f));
        // One door for each full 7 m of a warehouse's width: 20 m gives two, centred at -5 and 5.
        // Door width leaves 1.5 m of each bay as wall, up to a 4.5 m limit.
        int doors = st == "warehouse" ? std::max(1, int(l.w / 7)) : 1;
        for (int i = 0; i < doors; ++i) {
            float x = (float(i) - float(doors - 1) * 0.5f) * (l.w / float(doors));
            float dw = std::min(4.5f, l.w / float(doors) - 1.5f), dh = std::min(4.6f, l.h - 1.2f);
            panel(l.trim, f[0], x, 0.05f, dw + 0.3f, dh + 0.2f, 0.02f, scaled(s.wall, 0.6f));
            panel(l.trim, f[0], x, 0.05f, dw, dh, 0.035f, {0.55f, 0.57f, 0.58f, 1});
            for (float y = 0.5f; y < dh; y += 0.5f)
                panel(l.trim, f[0], x, y, dw, 0.05f, 0.04f, {0.42f, 0.44f, 0.45f, 1});
        }
        if (st == "warehouse") {
            for (int side : {2, 3}) l.windows(f[std::size_t(side)], 1, 4, 1.6f, 0.7f, false, 100);
            gableRoof(l, s.roofColor, 1.4f, 0.35f);
        } else {
            gableRoof(l, s.roofColor, std::min(l.d * 0.3f, 2.f), 0.3f);
        }
    } else if (st == "shop") {
        walls(l, s.wall);
        panel(l.trim, f[0], 0, 0.35f, l.w - 1.4f, 2.4f, 0.04f, kPane);
        panel(l.trim, f[0], 0, 0.3f, l.w - 1.2f, 2.55f, 0.025f, kFrame);
        panel(glow, f[0], 0, 0.4f, l.w - 1.5f, 2.3f, 0.05f, kLit);
        Color awning =
            fraction(hashOf(s.seed, 3)) < 0.5f ? Color{0.75f, 0.2f, 0.16f, 1} : Color{0.16f, 0.42f, 0.32f, 1};
        l.trim.append(*MeshBuilder::bevelBox({l.w - 0.6f, 0.12f, 1.6f}, 0.04f, awning),
                      {0, 3.05f, l.d / 2 + 0.7f}, Quat::euler(16, 0, 0));
        panel(l.trim, f[0], 0, 3.4f, l.w * 0.6f, 0.55f, 0.06f, {0.95f, 0.85f, 0.3f, 1});
        if (floors > 1) {
            // Raising a copy of the front face by one storey starts the window rows above the shop
            // front, hence one floor fewer.
            Face upper = f[0];
            upper.foot += Vec3{0, kFloor, 0};
            l.windows(upper, floors - 1, 2.6f, 1.1f, 1.3f, false, 40);
        }
        for (int side : {1, 2, 3})
            l.windows(f[std::size_t(side)], floors, 2.8f, 1.1f, 1.3f, false, 60 + std::uint32_t(side));
        flatRoof(l, scaled(s.wall, 0.85f), s.seed);
    } else if (st == "office" || st == "tower") {
        walls(l, s.wall);
        for (std::size_t side = 0; side < 4; ++side)
            for (int fl = 0; fl < floors; ++fl) {
                panel(l.trim, f[side], 0, float(fl) * kFloor + 0.9f, f[side].width - 1.0f, 1.6f, 0.04f,
                      kPane);
                // A share of each ribbon lit, in runs.
                int runs = std::max(1, int(f[side].width / 3));
                // Each run is lit on its own hash. A 14 m face has four runs of 3.25 m, the first
                // centred at -4.875, and a lit panel is 0.2 m shorter than its run so neighbours
                // stay apart.
                for (int r = 0; r < runs; ++r)
                    if (fraction(hashOf(s.seed, std::uint32_t(side * 131 + fl * 17 + r))) < 0.45f) {
                        float x =
                            -f[side].width / 2 + 0.5f + (float(r) + 0.5f) * (f[side].width - 1) / float(runs);
                        panel(glow, f[side], x, float(fl) * kFloor + 0.95f,
                              (f[side].width - 1) / float(runs) - 0.2f, 1.5f, 0.05f, kLit);
                    }
            }
        l.door(f[0], kPane, 2.0f);
        flatRoof(l, scaled(s.wall, 0.8f), s.seed);
    } else {  // house, cottage
        walls(l, s.wall);
        l.windows(f[0], floors, 2.6f, 1.1f, 1.3f, true, 10);
        for (int side : {1, 2, 3})
            l.windows(f[std::size_t(side)], floors, 3.0f, 1.1f, 1.3f, false, 20 + std::uint32_t(side));
        l.door(f[0], kDoor);
        // A roof named in the spec wins. Otherwise a cottage is gabled, and a house is gabled
        // about six times in ten and hipped the rest. Names other than hip and flat end as a
        // gable.
        if (roof.empty()) roof = st == "cottage" || fraction(hashOf(s.seed, 5)) < 0.6f ? "gable" : "hip";
        if (roof == "hip")
            hipRoof(l, s.roofColor, std::min(l.w, l.d) * 0.35f, 0.45f);
        else if (roof == "flat")
            flatRoof(l, scaled(s.wall, 0.85f), s.seed);
        else
            gableRoof(l, s.roofColor, l.d * 0.38f, 0.45f);
    }
    Quat r = Quat::euler(0, s.yaw, 0);
    bodyOut.append(*body.build("building"), s.position, r);
    if (!glow.empty()) glowOut.append(*glow.build("windows"), s.position, r);
}

namespace {

// Takes the specs out of the batch and leaves it empty, ready to be filled again. An empty batch
// adds nothing.
void emit(Dressing& dressing, std::vector<BuildingSpec>& specs) {
    if (specs.empty()) return;
    // The deferred builders run after this function has returned, so they share ownership of the
    // specs instead of referring to the caller's vector.
    auto shared = std::make_shared<std::vector<BuildingSpec>>(std::move(specs));
    specs.clear();
    // The lit windows wait for the walls: both are made from one pass.
    auto lit = std::make_shared<hv::Mesh>("windows");
    auto body = hv::Mesh::deferred("buildings", [shared, lit](hv::Mesh& out) {
        MeshWriter b, g;
        for (const BuildingSpec& s : *shared) BuildingKit::build(s, b, g);
        b.buildInto(out);
        g.buildInto(*lit);
    });
    auto glow = hv::Mesh::deferred("windows", [body, lit](hv::Mesh& out) {
        // Without this read the lit mesh could still be empty, since only the walls' builder fills
        // it.
        body->vertices();  // makes both
        out.set(lit->vertices(), lit->normals(), lit->colors(), lit->indices(), lit->uvs());
    });
    // Past a street's length the panes and doors are a few pixels each: the
    // plain walls and roofs draw in place of them, for a fraction of the
    // vertices.
    auto plain = hv::Mesh::deferred("buildingsFar", [shared](hv::Mesh& out) {
        // Lit panes are written even for the plain look, so they need a writer, which is then
        // dropped.
        MeshWriter b, unused;
        for (const BuildingSpec& s : *shared) BuildingKit::build(s, b, unused, false);
        b.buildInto(out);
    });
    dressing.addMesh(body, false, plain);
    dressing.addMesh(glow, true);
}

}  // namespace

void BuildingKit::place(Dressing& dressing, const SceneryFile& file) {
    const Theme& th = dressing.theme();
    std::map<std::pair<int, int>, std::vector<BuildingSpec>> batches;
    // Counts up for each file building and each roadside candidate, including those that do not
    // fit. The same file gives the same town, but adding a building to it changes the looks of
    // those that follow.
    std::uint32_t seed = std::uint32_t(file.terrain.seed) * 977u + 1u;
    auto colours = [&](BuildingSpec& s) {
        // The theme needs at least one wall and one roof colour, or the remainder divides by zero.
        s.wall = rgb(th.walls[hashOf(s.seed, 1) % th.walls.size()]);
        s.roofColor = rgb(th.roofs[hashOf(s.seed, 2) % th.roofs.size()]);
    };
    auto add = [&](BuildingSpec s) {
        // Replaces whatever height the caller gave.
        s.position.y = std::min({dressing.groundAt(s.position.x, s.position.z), 0.f}) - 0.05f;
        Quat r = Quat::euler(0, s.yaw, 0);
        dressing.addSolid(s.position + Vec3{0, s.size.y / 2, 0}, {s.size.x / 2, s.size.y / 2, s.size.z / 2},
                          s.yaw);
        // Nine overlapping circles stand in for the rectangle. At 10 by 8 m they are 5 and 4 m
        // apart with a 3.5 m radius, which leaves no gap inside.
        for (float fx : {-0.5f, 0.f, 0.5f})
            for (float fz : {-0.5f, 0.f, 0.5f})
                dressing.occupy(s.position + r * Vec3{fx * s.size.x, 0, fz * s.size.z},
                                std::max(s.size.x, s.size.z) * 0.35f);
        // Joined by neighbourhood, so that a batch behind the camera is
        // left out whole and one down the road draws plain.
        auto cell = std::make_pair(int(std::floor(s.position.x / kBatchCell)),
                                   int(std::floor(s.position.z / kBatchCell)));
        // The cell is found with floor, so x = -10 falls in cell -1; a plain cast would merge it
        // with cell 0. A batch is sent off at twelve buildings and the same cell then starts
        // afresh.
        auto& batch = batches[cell];
        batch.push_back(std::move(s));
        if (batch.size() >= 12) emit(dressing, batch);
    };
    for (const Building& b : file.buildings) {
        BuildingSpec s;
        s.style = b.style;
        // Accepts x, z or x, y, z: both {10, 20} and {10, 5, 20} stand at x 10, z 20. At least two
        // numbers are needed here, and three for the size.
        s.position = {b.position[0], 0, b.position.size() > 2 ? b.position[2] : b.position[1]};
        s.yaw = b.yaw;
        s.size = {b.size[0], b.size[1], b.size[2]};
        s.roof = b.roof;
        s.seed = ++seed;
        colours(s);
        // Comes after the theme colours so that the file's own colour replaces the wall; the roof
        // keeps the theme's.
        if (!b.color.empty()) s.wall = rgb(b.color);
        add(s);
    }
    // Town roads get a row of houses and shops either side, facing them.
    for (const RoadLine& l : dressing.roads().pieces()) {
        if (l.style != RoadStyle::Town || l.bridge) continue;
        for (float side : {-1.f, 1.f}) {
            // Distance along the road to the near edge of the next plot; the building's centre is
            // half its width further on.
            float s = 6;
            while (s < l.length() - 6) {
                std::uint32_t h = hashOf(++seed, 77);
                BuildingSpec b;
                b.seed = seed;
                // Shares are 40% house, 35% shop, 15% office and 10% cottage.
                float pick = fraction(h);
                b.style = pick < 0.4f ? "house" : pick < 0.75f ? "shop" : pick < 0.9f ? "office" : "cottage";
                float width = b.style == "office" ? 14
                              : b.style == "shop" ? 9 + 3 * fraction(h >> 8)
                                                  : 8 + 3 * fraction(h >> 8);
                float depth = b.style == "office" ? 12 : 8 + 2 * fraction(h >> 12);
                // Sets the floor count too: offices of 12 to 18 m get four to six floors, shops
                // two or three, and houses a second floor from 4.5 m.
                float height = b.style == "office" ? 12 + 6 * fraction(h >> 16)
                               : b.style == "shop" ? 6 + 3 * fraction(h >> 16)
                                                   : 3 + 3 * fraction(h >> 16);
                Vec3 head = l.heading(s + width / 2), right{head.z, 0, -head.x};
                // From the road's centre line to the building's centre: half the road, the
                // pavement, a 1.2 m gap, then half the depth.
                float back = l.width / 2 + RoadMeshes::kPavement + 1.2f + depth / 2;
                Vec3 at = l.at(s + width / 2) + right * (side * back);
                b.position = at;
                b.size = {width, height, depth};
                // The front (+Z) faces the road.
                Vec3 toRoad = right * -side;
                b.yaw = std::atan2(toRoad.x, toRoad.z) * 180.f / hv::kPi;
                colours(b);
                Quat r = Quat::euler(0, b.yaw, 0);
                // The corners are tested as well as the middle, because on a bend or near another
                // road the centre can be clear while a corner is not. File buildings were added
                // earlier, so their ground already counts as taken.
                bool fits = true;
                for (float fx : {-0.5f, 0.5f})
                    for (float fz : {-0.5f, 0.5f}) {
                        Vec3 corner = at + r * Vec3{fx * width, 0, fz * depth};
                        fits = fits && dressing.freeAt(corner, 0.8f, 1) &&
                               dressing.roads().edgeDistance(corner) > 2.5f;
                    }
                fits = fits && dressing.freeAt(at, std::min(width, depth) * 0.4f, 1);
                if (fits) {
                    add(b);
                    // Now and then a car in the drive beside it.
                    if (fraction(h >> 20) < 0.35f) {
                        Vec3 drive = l.at(s + width + 1.6f) +
                                     right * (side * (l.width / 2 + RoadMeshes::kPavement + 3.5f));
                        if (dressing.freeAt(drive, 1.4f, 0.5f)) {
                            drive.y = dressing.groundAt(drive.x, drive.z);
                            dressing.put("car:" + std::to_string(h % 8), drive, b.yaw + 90);
                            dressing.occupy(drive, 2.2f);
                        }
                    }
                }
                // Moves on whether or not the building fitted, so the loop ends and a refused plot
                // stays as a gap.
                s += width + 3.5f + 3 * fraction(h >> 4);
            }
        }
    }
    // Sends off the batches that never reached twelve.
    for (auto& [cell, batch] : batches) emit(dressing, batch);
}

}  // namespace scenery
