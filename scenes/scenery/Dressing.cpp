/*
 * Scatters lamps, rails, props, buildings and trees over the terrain, first as plain lists and
 * then as scene objects. The placing passes choose spots from the road, water and terrain queries,
 * and put(), addSolid() and addMesh() collect the results in maps and vectors. A grid of taken
 * cells, written by occupy() and read by freeAt(), lets later passes avoid earlier ones. dress()
 * fixes the order of the passes, and its last step, flush(), turns the lists into instanced
 * meshes, building renderers, a night group and one static collider. Only the lamps' point lights
 * become objects earlier, inside lamp().
 */
#include "scenes/scenery/Dressing.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/MeshRenderer.h"
#include "scenes/scenery/BuildingKit.h"
#include "scenes/scenery/Places.h"
#include "scenes/scenery/PropKit.h"
#include "scenes/scenery/RoadMeshes.h"
#include "scenes/scenery/RoadNetwork.h"
#include "scenes/scenery/SceneryMath.h"
#include "scenes/scenery/TerrainField.h"

namespace scenery {

using hv::Color;
using hv::Quat;
using hv::Vec3;

namespace {

constexpr float kCell = 2;  // metres of the placement grid
// Metres from the camera: the Lod values are where the far mesh takes over, the Reach values where
// drawing stops.
constexpr float kTreeLod = 45, kTreeReach = 650, kPropReach = 420, kBuildingLod = 70;
constexpr float kPropLod = 40;  // where lamps, fences and yard stock swap to plain boxes
// Props lower than kSmallProp (bollards, benches, cones, bushes) are a few
// pixels tall past kSmallPropReach: not drawn there.
constexpr float kSmallProp = 1.5f, kSmallPropReach = 170;
constexpr float kLampSpacing = 30;
constexpr Color kLampLight{1, 0.8f, 0.55f, 1};

// A xorshift generator. next() keeps the low 24 bits, which a float holds exactly, and divides by
// 2^24, so the result runs from 0 up to but not including 1: bits 0x800000 give 0.5. A state of
// zero would stay zero.
struct Random {
    std::uint32_t s;
    float next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return float(s & 0xffffff) / 16777216.f;
    }
    float range(float a, float b) { return a + (b - a) * next(); }
};

}  // namespace

// The seed product wraps around, which unsigned arithmetic allows, and the added 7 gives terrain
// seed 0 a working state of 7 rather than zero, on which Random would be stuck.
Dressing::Dressing(hv::Scene& scene, hv::GameObject& root, const TerrainField& field,
                   const RoadNetwork& roads, const SceneryFile& file, const Theme& theme,
                   const std::vector<Footprint>& keepClear)
    : m_scene(scene),
      m_root(root),
      m_field(field),
      m_roads(roads),
      m_file(file),
      m_theme(theme),
      m_keep(keepClear),
      m_seed(std::uint32_t(file.terrain.seed) * 2654435761u + 7u) {
    // The terrain has one fewer interval than it has sample columns, so columns - 1 is its width
    // in cells; the final + 1 gives a point on the far edge a cell of its own.
    m_cols = int(float(field.columns() - 1) * TerrainField::kCell / kCell) + 1;
    m_rows = int(float(field.rows() - 1) * TerrainField::kCell / kCell) + 1;
    m_taken.assign(std::size_t(m_cols) * std::size_t(m_rows), false);
}

Dressing::~Dressing() = default;

float Dressing::groundAt(float x, float z) const { return m_field.height(x, z); }

// Distance to the nearest keep-clear footprint. With no footprints it stays at 1e9, so every "too
// close" test against it passes the point as clear.
float Dressing::zoneDistance(Vec3 p) const {
    float d = 1e9f;
    for (const Footprint& f : m_keep) d = std::min(d, f.distance(p));
    return d;
}

// Tests only x and z; p.y is ignored, so callers may set the height afterwards. The terrain
// queries each add their own margin to the radius, and the taken grid is looked at last. A yes
// reserves nothing: the caller must call occupy() once it has placed something.
bool Dressing::freeAt(Vec3 p, float radius, float roadGap) const {
    if (!m_field.inside(p.x, p.z, 12)) return false;
    if (m_field.roadDistance(p.x, p.z) < radius + roadGap) return false;
    if (m_field.clearance(p.x, p.z) < radius + 1) return false;
    if (m_field.waterDistance(p.x, p.z) < radius + 1.5f) return false;
    Vec3 o = m_field.origin();
    // Covers the whole square around the circle, in cells. A point 10 m from the origin with
    // radius 1.6 spans 8.4 to 11.6 m, which is columns 4 to 5. The loops clamp to the grid, so a
    // circle over the edge reads no cell outside it.
    int i0 = int((p.x - radius - o.x) / kCell), i1 = int((p.x + radius - o.x) / kCell);
    int j0 = int((p.z - radius - o.z) / kCell), j1 = int((p.z + radius - o.z) / kCell);
    for (int j = std::max(0, j0); j <= std::min(m_rows - 1, j1); ++j)
        for (int i = std::max(0, i0); i <= std::min(m_cols - 1, i1); ++i)
            if (m_taken[std::size_t(j) * std::size_t(m_cols) + std::size_t(i)]) return false;
    return true;
}

// Must round to cells exactly as freeAt() does, or the two would disagree about which ground is
// taken. Marking a cell twice is harmless, and nothing ever clears one.
void Dressing::occupy(Vec3 p, float radius) {
    Vec3 o = m_field.origin();
    int i0 = int((p.x - radius - o.x) / kCell), i1 = int((p.x + radius - o.x) / kCell);
    int j0 = int((p.z - radius - o.z) / kCell), j1 = int((p.z + radius - o.z) / kCell);
    for (int j = std::max(0, j0); j <= std::min(m_rows - 1, j1); ++j)
        for (int i = std::max(0, i0); i <= std::min(m_cols - 1, i1); ++i)
            m_taken[std::size_t(j) * std::size_t(m_cols) + std::size_t(i)] = true;
}

// Files the prop under its mesh key; flush() makes one instanced object per key, so equal keys
// share a mesh. The collider box is separate and optional.
void Dressing::put(const std::string& key, Vec3 at, float yaw, Vec3 scale, Color tint, bool solid) {
    m_props[key].push_back({at, yaw, scale, tint});
    if (!solid) return;
    PropKit::Solid s = PropKit::solid(key);
    // A kind with no width has no collision box.
    if (s.half.x <= 0) return;
    // The box centre is scaled with the prop because it is measured from the foot: a centre at 3 m
    // on a prop scaled 2 in height sits 6 m up.
    addSolid(at + Vec3{0, s.centreY * scale.y, 0},
             {s.half.x * scale.x, s.half.y * scale.y, s.half.z * scale.z}, yaw);
}

// Appends one turned box, 8 corners and 36 indices, to the collider shared by all solids. h holds
// half sizes.
void Dressing::addSolid(Vec3 c, Vec3 h, float yaw) {
    Quat r = Quat::euler(0, yaw, 0);
    // Read before the corners are added, so that the face indices below point at this box and not
    // at the first one.
    auto base = std::uint32_t(m_solidVerts.size());
    // The bits of k pick the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 is +x, -y, +z.
    // The face table relies on this numbering.
    for (int k = 0; k < 8; ++k)
        m_solidVerts.push_back(c + r * Vec3{k & 1 ? h.x : -h.x, k & 2 ? h.y : -h.y, k & 4 ? h.z : -h.z});
    // Two triangles a side; a static mesh collider does not mind their winding.
    const std::uint32_t faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1},
                                       {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    for (const auto& f : faces)
        m_solidIndices.insert(m_solidIndices.end(),
                              {base + f[0], base + f[1], base + f[2], base + f[0], base + f[2], base + f[3]});
}

// The far mesh is kept only for body meshes; a glow mesh drops it. A null far mesh means the body
// is drawn in full at every distance.
void Dressing::addMesh(std::shared_ptr<hv::Mesh> mesh, bool glow, std::shared_ptr<hv::Mesh> far) {
    if (glow)
        m_glowMeshes.push_back(std::move(mesh));
    else
        m_meshes.emplace_back(std::move(mesh), std::move(far));
}

// The order matters. startLamps() looks at the lamps streetLamps() has set, and trees() comes
// after the other placers so that it grows only on cells they left free. flush() hands the lists
// over and must come last, and once. Bridge spans and start points are read as they stand when
// their pass runs, so they have to be registered before then.
void Dressing::dress() {
    streetLamps();
    startLamps();
    guardRails();
    bridgePosts();
    rows();
    props();
    BuildingKit::place(*this, m_file);
    Places::place(*this, m_file);
    GoalBays::paint(*this, m_goalBays);
    trees();
    flush();
}

void Dressing::trees() {
    for (const Forest& f : m_file.forests) forest(f);
    scatter();
}

// Walks a jittered grid over the area (min x, min z, max x, max z) and plants a tree wherever the
// ground is free and not too steep. The corner is mixed into the seed so that forests at different
// places do not repeat one pattern.
void Dressing::forest(const Forest& f) {
    // Hashed by bits: a negative or huge corner converted to unsigned would be undefined.
    Random rnd{m_seed ^ (std::bit_cast<std::uint32_t>(f.area[0]) * 13u +
                         std::bit_cast<std::uint32_t>(f.area[1]) * 7u)};
    // Density 1 gives a tree every 10 m, density 4 every 5 m. The floor of 0.05 keeps a zero or
    // negative density from breaking the root and caps the step at about 45 m.
    float step = 10 / std::sqrt(std::max(f.density, 0.05f));
    for (float z = f.area[1]; z < f.area[3]; z += step)
        for (float x = f.area[0]; x < f.area[2]; x += step) {
            // The jitter stays under half a step, so neighbours cannot swap places: at a 10 m step
            // they may come within 1 m in x, and freeAt() then turns the second away.
            Vec3 p{x + rnd.range(-0.45f, 0.45f) * step, 0, z + rnd.range(-0.45f, 0.45f) * step};
            if (!freeAt(p, 1.6f, 3)) continue;
            // For a unit normal, 0.78 is a slope of about 39 degrees.
            if (m_field.normal(p.x, p.z).y < 0.78f) continue;
            // The modulo guards the index against rounding up to the list's size. The theme's
            // lists must not be empty, as that would be a modulo by zero.
            std::string kind =
                f.kind.empty()
                    ? m_theme
                          .trees[std::size_t(rnd.next() * float(m_theme.trees.size())) % m_theme.trees.size()]
                    : f.kind;
            Color leaf = rgb(m_theme.foliage[std::size_t(rnd.next() * float(m_theme.foliage.size())) %
                                             m_theme.foliage.size()]);
            p.y = groundAt(p.x, p.z) - 0.1f;
            float s = rnd.range(0.8f, 1.3f), tone = rnd.range(0.88f, 1.08f);
            put(PropKit::treeKey(kind, leaf), p, rnd.range(0, 360), {s, s * rnd.range(0.9f, 1.15f), s},
                {tone, tone, tone, 1});
            // Slightly smaller than the 1.6 m asked of freeAt(), so crowns in a forest can close
            // up while trunks stay apart.
            occupy(p, 1.2f * s);
        }
}

// Sprinkles groves over the terrain's near bounds, with rocks on the steeper ground. A negative
// value in the file means the theme's density; zero switches scattering off.
void Dressing::scatter() {
    float perHa = m_file.scatter >= 0 ? m_file.scatter : m_theme.scatter;
    if (perHa <= 0) return;
    Random rnd{m_seed ^ 0x5ca77e5u};
    // One grove per square of this side: 4 per hectare gives 50 m squares. As a grove tries 1 to 4
    // trees, the figure counts groves, not trees.
    float step = 100 / std::sqrt(perHa);
    const float* near = m_field.nearBounds();
    for (float z = near[1]; z < near[3]; z += step)
        for (float x = near[0]; x < near[2]; x += step) {
            // Groves rather than an even sprinkling: a few trees where the
            // ground is kind, none where it is not.
            int clump = 1 + int(rnd.next() * 4.f);
            Vec3 c{x + rnd.range(0, step), 0, z + rnd.range(0, step)};
            for (int k = 0; k < clump; ++k) {
                Vec3 p = c + Vec3{rnd.range(-7, 7), 0, rnd.range(-7, 7)};
                if (!freeAt(p, 1.6f, 4)) continue;
                Vec3 n = m_field.normal(p.x, p.z);
                p.y = groundAt(p.x, p.z) - 0.1f;
                // Slopes from about 37 to 57 degrees get a rock three times in ten; steeper ones
                // stay bare.
                if (n.y < 0.8f) {
                    if (n.y > 0.55f && rnd.next() < 0.3f) {
                        float s = rnd.range(0.8f, 2.2f);
                        put("rock", p, rnd.range(0, 360), {s, s * 0.7f, s});
                        occupy(p, s);
                    }
                    continue;
                }
                std::string kind =
                    m_theme
                        .trees[std::size_t(rnd.next() * float(m_theme.trees.size())) % m_theme.trees.size()];
                Color leaf = rgb(m_theme.foliage[std::size_t(rnd.next() * float(m_theme.foliage.size())) %
                                                 m_theme.foliage.size()]);
                float s = rnd.range(0.75f, 1.35f), tone = rnd.range(0.88f, 1.08f);
                put(PropKit::treeKey(kind, leaf), p, rnd.range(0, 360), {s, s * rnd.range(0.9f, 1.15f), s},
                    {tone, tone, tone, 1});
                occupy(p, 1.3f * s);
            }
        }
}

// Sets the lamp post, its light and its two night glows together. It takes the height from the
// ground itself, and does not check the spot: that is the caller's part.
void Dressing::lamp(Vec3 at, float yaw) {
    at.y = groundAt(at.x, at.z);
    put("lamp", at, yaw);
    occupy(at, 0.6f);
    Quat r = Quat::euler(0, yaw, 0);
    // The arm reaches along the lamp's local +Z, so yaw has to point at what is to be lit.
    Vec3 head = at + r * Vec3{0, PropKit::kLampHeight, 1.45f};
    auto& light = m_scene.createObject("lampLight", &m_root);
    light.transform().setPosition(head);
    auto& l = light.addComponent<hv::Light>(hv::Light::Type::Point, kLampLight, 1.5f);
    l.setRange(15);
    // Lights start switched off and are kept in m_lights, the list through which they can be
    // reached later.
    light.setActive(false);
    m_lights.push_back(&light);
    // Its glow: the lit head, and the pool of light on the road below.
    m_glows["lampGlow"].push_back({at, yaw, Vec3::one(), {}});
    Vec3 pool = at + r * Vec3{0, 0, 1.8f};
    // Raised just above the junction surface so that the two do not lie in one plane and flicker;
    // ground below zero counts as zero.
    pool.y = std::max(groundAt(pool.x, pool.z), 0.f) + RoadMeshes::kJunction + 0.03f;
    m_glows["pool"].push_back({pool, yaw, {7.5f, 1, 7.5f}, {0.55f, 0.55f, 0.55f, 1}});
}

void Dressing::streetLamps() {
    if (!m_file.streetLamps) return;
    for (const RoadLine& l : m_roads.pieces()) {
        if (l.bridge || (l.style != RoadStyle::Town && l.style != RoadStyle::Yard)) continue;
        float off = l.width * 0.5f + (l.style == RoadStyle::Town ? RoadMeshes::kPavement * 0.55f : 1.6f);
        int k = 0;
        // Starts half a spacing in and stops 6 m short: a 100 m road gets lamps at 15, 45 and 75
        // m. k also counts skipped spots, so the sides keep alternating.
        for (float s = kLampSpacing * 0.5f; s < l.length() - 6; s += kLampSpacing, ++k) {
            float side = k % 2 ? 1.f : -1.f;
            // Heading turned a quarter to the right in the ground plane: heading +Z gives right
            // +X.
            Vec3 h = l.heading(s), right{h.z, 0, -h.x};
            Vec3 p = l.at(s) + right * (side * off);
            // On the pavement beside the drive itself too: the route's
            // strip already keeps 5 m either way of its line.
            if (zoneDistance(p) < 0.5f || m_roads.edgeDistance(p) < 0.6f) continue;
            // Facing the road: the arm reaches back across the kerb.
            float yaw = std::atan2(-right.x * side, -right.z * side) * 180.f / hv::kPi;
            lamp(p, yaw);
        }
    }
    // A pair at every junction, on opposite corners.
    for (const Junction& j : m_roads.junctions()) {
        for (float a : {45.f, 225.f}) {
            float r = a * hv::kPi / 180.f;
            Vec3 dir{std::sin(r), 0, std::cos(r)};
            Vec3 p = j.centre + dir * (j.radius + 2);
            if (zoneDistance(p) < 1.5f || m_roads.edgeDistance(p) < 0.8f) continue;
            // Turned back by 180 degrees to face the centre of the junction.
            lamp(p, a + 180);
        }
    }
}

// Measures to the light at the lamp's head, not to its foot, so height counts in the distance. It
// must run before flush(), which adds the glow group to the same list.
bool Dressing::lampWithin(Vec3 p, float metres) const {
    for (const hv::GameObject* l : m_lights)
        if (Vec3::distance(l->transform().position(), p) < metres) return true;
    return false;
}

void Dressing::startLamps() {
    // Metres along the road from the spawn: the first stretch the start
    // camera sees, past the spawn's own clear ground.
    constexpr float kAlong[] = {12, 27, 42};
    for (const StartPoint& st : m_starts) {
        const RoadLine* road = nullptr;
        m_roads.edgeDistance(st.at, &road);
        if (!road) continue;
        float s0 = road->nearest(st.at);
        // A road's length may run against the way the start faces; the sign makes the steps go
        // ahead of the spawn either way.
        float dir = Vec3::dot(road->heading(s0), st.ahead) >= 0 ? 1.f : -1.f;
        float side = 1;
        for (float ds : kAlong) {
            // Flipped before the skips below, so that a missing lamp does not break the
            // alternation.
            side = -side;
            float s = s0 + dir * ds;
            if (s < 0 || s > road->length()) continue;
            Vec3 c = road->at(s), h = road->heading(s), right{h.z, 0, -h.x};
            if (lampWithin(c, 12)) continue;  // a street lamp lights it already
            // Out from the kerb until clear of the route, the spawn, the
            // markers and what stands there; the other side if not.
            bool placed = false;
            // Tries the preferred side from 1.2 m out in half-metre steps, then the other. placed
            // ends both searches; if neither finds room, this spot gets no lamp.
            for (float sd : {side, -side})
                for (float off = road->width * 0.5f + 1.2f; !placed && off < road->width * 0.5f + 6;
                     off += 0.5f) {
                    Vec3 p = c + right * (sd * off);
                    if (!freeAt(p, 0.6f, 0.8f)) continue;
                    lamp(p, std::atan2(-right.x * sd, -right.z * sd) * 180.f / hv::kPi);
                    placed = true;
                }
        }
    }
}

void Dressing::guardRails() {
    for (const RoadLine& l : m_roads.pieces()) {
        if (l.bridge || l.style != RoadStyle::Country || l.length() < 20) continue;
        float off = l.width * 0.5f + 1.3f;
        for (float s = 2; s + 2 < l.length(); s += 4) {
            // Compares headings 10 m behind and ahead, clamped to the road's ends. The cross
            // product is the sine of the turn, so the 0.18 below is about 10 degrees over 20 m, a
            // radius near 110 m.
            Vec3 h0 = l.heading(std::max(0.f, s - 10)), h1 = l.heading(std::min(l.length(), s + 10));
            float turn = h0.x * h1.z - h0.z * h1.x;  // > 0: bending left (seen from above, +x right)
            Vec3 h = l.heading(s), right{h.z, 0, -h.x};
            Vec3 c = l.at(s);
            // The outside of a sharp bend, and any side that drops away.
            std::vector<float> sides;
            if (std::fabs(turn) > 0.18f) sides.push_back(turn > 0 ? 1.f : -1.f);
            for (float side : {-1.f, 1.f}) {
                // Looks 5 m beyond the rail for ground more than 2.2 m down and away from water.
                // The find keeps a side already railed for the bend from getting a second panel;
                // the exact compare works because sides are exactly 1 or -1.
                Vec3 q = c + right * (side * (off + 5));
                if (groundAt(q.x, q.z) < -2.2f && m_field.waterDistance(q.x, q.z) > 6 &&
                    std::find(sides.begin(), sides.end(), side) == sides.end())
                    sides.push_back(side);
            }
            for (float side : sides) {
                Vec3 p = c + right * (side * off);
                if (zoneDistance(p) < 1.5f || m_roads.edgeDistance(p) < 0.5f) continue;
                bool nearJunction = false;
                for (const Junction& j : m_roads.junctions())
                    nearJunction = nearJunction || Vec3::distance(p, j.centre) < j.radius + 8;
                if (nearJunction) continue;
                p.y = std::max(groundAt(p.x, p.z), 0.f);
                // The quarter turn lays the panel along the road, and the half turn on the right
                // makes both sides show the road the same face.
                float yaw = std::atan2(h.x, h.z) * 180.f / hv::kPi + 90 + (side > 0 ? 180 : 0);
                put("railPanel", p, yaw);
            }
        }
    }
}

void Dressing::bridgePosts() {
    for (const BridgeSpan& b : m_bridges) {
        Vec3 d = b.to - b.from;
        float len = std::hypot(d.x, d.z);
        // The floor on the length avoids dividing by zero when both ends coincide; the post loop
        // then places nothing.
        Vec3 h = Vec3{d.x, 0, d.z} / std::max(len, 1e-3f), right{h.z, 0, -h.x};
        float yaw = std::atan2(h.x, h.z) * 180.f / hv::kPi;
        for (float s = 1; s < len; s += 3)
            for (float side : {-1.f, 1.f}) {
                Vec3 p = b.from + h * s + right * (side * (b.width * 0.5f + RoadMeshes::kDeckEdge * 0.5f));
                p.y = 0.2f;
                put("bollard", p, yaw, {1.2f, 1.1f, 1.2f}, {}, false);
            }
        // Piers under the deck, down into the water.
        for (float s : {len * 0.3f, len * 0.7f})
            put("pier", b.from + h * s + Vec3{0, -RoadMeshes::kDeckDepth, 0}, yaw, {b.width + 1, 1, 1}, {},
                false);
    }
}

// Sets things along each segment of a polyline. Line kinds use a fixed 4 m spacing and ignore the
// row's own; the rest use the row's spacing and need more room from the road.
void Dressing::rows() {
    for (const Row& r : m_file.rows) {
        bool line = r.kind == "fence" || r.kind == "hedge" || r.kind == "wall" || r.kind == "rail";
        std::string key = r.kind == "fence"   ? "fencePanel"
                          : r.kind == "hedge" ? "hedge"
                          : r.kind == "wall"  ? "wallPanel"
                          : r.kind == "rail"  ? "railPanel"
                                              : r.kind;
        float spacing = line ? 4 : r.spacing;
        for (std::size_t i = 0; i + 1 < r.points.size(); ++i) {
            Vec3 a = groundPoint(r.points[i]), b = groundPoint(r.points[i + 1]), d = b - a;
            float len = std::hypot(d.x, d.z);
            if (len < 0.5f) continue;
            Vec3 h = d / len;
            float yaw = std::atan2(h.x, h.z) * 180.f / hv::kPi + (line ? 90 : 0) + r.yaw;
            // Spacing restarts at every corner, half a step in: a 12 m fence side has panels
            // centred at 2, 6 and 10 m.
            for (float s = spacing * 0.5f; s < len; s += spacing) {
                Vec3 p = a + h * s;
                if (m_roads.edgeDistance(p) < (line ? 0.5f : 1.5f) || zoneDistance(p) < 0.5f) continue;
                if (r.kind == "lamp") {
                    lamp(p, yaw);
                    continue;
                }
                p.y = groundAt(p.x, p.z);
                std::string painted = key;
                if (r.kind == "car" || r.kind == "van" || r.kind == "container") {
                    painted += ':';
                    // The paint, 0 to 7, comes from the position, so it does not change when other
                    // things are added: x 10, z 4 gives 82, hence 2 and the key "car:2".
                    painted += std::to_string(int(std::fabs(p.x * 7 + p.z * 3)) % 8);
                }
                put(painted, p, yaw);
                occupy(p, line ? 1.5f : 2);
            }
        }
    }
}

// Places single props exactly where the file puts them, without asking freeAt(), but marks the
// ground so that trees keep off. Trees set here take the theme's first foliage colour, not a
// random one.
void Dressing::props() {
    for (const Prop& p : m_file.props) {
        Vec3 at = groundPoint(p.position);
        if (p.kind == "lamp") {
            lamp(at, p.yaw);
            continue;
        }
        at.y = groundAt(at.x, at.z);
        std::string key = p.kind;
        Color tint{};
        if (PropKit::isTree(p.kind)) key = PropKit::treeKey(p.kind, rgb(m_theme.foliage.front()));
        if (p.kind == "car" || p.kind == "van" || p.kind == "container")
            key = p.kind + ":" + std::to_string(int(std::fabs(at.x * 7 + at.z * 3)) % 8);
        put(key, at, p.yaw, {p.size[0], p.size[1], p.size[2]}, tint);
        occupy(at, std::max(p.size[0], p.size[2]) * 1.5f);
    }
}

// Builds the scene objects from the collected lists. The collider's vectors are moved out at the
// end, so nothing may be added afterwards.
void Dressing::flush() {
    auto lit = std::make_shared<hv::Material>("scenery");
    auto& props = m_scene.createObject("props", &m_root);
    for (auto& [key, list] : m_props) {
        auto& o = m_scene.createObject(key, &props);
        auto& mi = o.addComponent<hv::MeshInstances>(PropKit::mesh(key), lit);
        for (const Placed& p : list) mi.add(p.at, Quat::euler(0, p.yaw, 0), p.scale, p.tint);
        // Strips the paint or colour suffix, so that "car:2" is judged as "car".
        std::string kind = key.substr(0, key.find_first_of(":#"));
        bool tree = PropKit::isTree(kind);
        // Unscaled height from the collision box. Zero means there is no box, so the height is
        // unknown and the kind is not treated as small.
        float tall = 2 * PropKit::solid(kind).half.y;
        bool small = kind == "bush" || (!tree && tall > 0 && tall < kSmallProp);
        bool landmark = tree || kind == "crane" || kind == "windmill" || kind == "silo";
        mi.setDrawDistance(small ? kSmallPropReach : landmark ? kTreeReach : kPropReach);
        if (PropKit::hasFar(key)) mi.setLod(PropKit::farMesh(key), tree ? kTreeLod : kPropLod);
    }
    for (auto& [mesh, far] : m_meshes) {
        auto& o = m_scene.createObject("building", &props);
        auto& r = o.addComponent<hv::MeshRenderer>(mesh, lit);
        if (far) r.addLod(far, kBuildingLod);
    }
    // Night: one object with every glow, and the lamps' lights already listed.
    auto& glow = m_scene.createObject("nightGlow", &m_root);
    auto unlit = std::make_shared<hv::Material>("glow");
    unlit->setShading(hv::Material::Shading::Unlit);
    auto additive = std::make_shared<hv::Material>("lampPool");
    additive->setShading(hv::Material::Shading::Additive);
    for (auto& [key, list] : m_glows) {
        auto& o = m_scene.createObject(key, &glow);
        auto& mi = o.addComponent<hv::MeshInstances>(PropKit::mesh(key), key == "pool" ? additive : unlit);
        mi.setCastShadows(false);
        // Farther than the 420 m of ordinary props, so a lamp's glow still shows where the post is
        // no longer drawn.
        mi.setDrawDistance(kTreeReach);
        for (const Placed& p : list) mi.add(p.at, Quat::euler(0, p.yaw, 0), p.scale, p.tint);
    }
    for (auto& mesh : m_glowMeshes) {
        auto& o = m_scene.createObject("litWindows", &glow);
        o.addComponent<hv::MeshRenderer>(mesh, unlit).setCastShadows(false);
    }
    // Switching this one parent hides all the glows beneath it; listed with the lights, it can be
    // switched along with them.
    glow.setActive(false);
    m_lights.push_back(&glow);
    if (!m_solidIndices.empty()) {
        auto& solids = m_scene.createObject("solids", &m_root);
        solids.addComponent<hv::MeshCollider>(std::move(m_solidVerts), std::move(m_solidIndices));
    }
}

}  // namespace scenery
