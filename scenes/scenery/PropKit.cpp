/*
 * Builds the meshes of the scenery props from simple shapes and hands them out by key, together
 * with the boxes that stand for them in collisions. A key is a kind, optionally followed by ":"
 * and a paint number or "#" and a foliage colour. PropKit::mesh and farMesh go through cached,
 * which picks a builder function and registers a deferred mesh that runs it when built. The cache
 * is shared by all callers behind a mutex, so equal keys give the same mesh object. Builders work
 * in metres with y up, and standing props have their foot near y = 0, so a pose on the ground
 * needs no lift. A new kind needs a recipe or a tree branch, and an entry in solid if trucks
 * should hit it.
 */
#include "scenes/scenery/PropKit.h"
#include "scenes/scenery/SceneryMath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshWriter.h"
#include "platform/render/ShapeBuilder.h"

namespace scenery {

using hv::Color;
using hv::MeshBuilder;
using hv::Quat;
using hv::ShapeBuilder;
using hv::Vec2;
using hv::Vec3;
using MeshPtr = std::shared_ptr<hv::Mesh>;

namespace {

constexpr Color kBark{0.42f, 0.3f, 0.2f, 1};
// Foliage for a tree key without a colour part; pine falls back to kPine instead.
constexpr Color kLeaf{0.36f, 0.6f, 0.25f, 1};
constexpr Color kPine{0.19f, 0.4f, 0.24f, 1};
constexpr Color kSteel{0.55f, 0.58f, 0.6f, 1};
constexpr Color kDarkSteel{0.22f, 0.24f, 0.26f, 1};
constexpr Color kWood{0.58f, 0.42f, 0.26f, 1};
constexpr Color kTyre{0.09f, 0.09f, 0.1f, 1};
constexpr Color kCarGlass{0.16f, 0.22f, 0.28f, 1};
constexpr Color kWhite{0.93f, 0.93f, 0.9f, 1};
constexpr Color kWarm{1, 0.86f, 0.58f, 1};

// Parts put together into one mesh.
struct Parts {
    hv::MeshWriter w;
    // Appends a posed copy to the writer, so one part mesh can be added many times, as wheels and
    // posts are.
    void add(const MeshPtr& m, Vec3 at, Quat r = Quat::identity(), Vec3 s = Vec3::one(), Color tint = {}) {
        w.append(*m, at, r, s, tint);
    }
    MeshPtr done(const char* name) { return w.build(name); }
};

// Shades the mesh it is given, darker at the foot and lighter at the top, and returns the same
// pointer. Pass a mesh that nothing else holds, or the other holder changes too.
MeshPtr shaded(MeshPtr m, float foot, float top) {
    MeshBuilder::verticalGradient(*m, {foot, foot, foot, 1}, {top, top, top, 1});
    return m;
}

// Points of a shape moved by a hash of where they are, so that the copies
// of a point on every face move together: rough rocks and crowns.
MeshPtr lumpy(const MeshPtr& m, float amount, std::uint32_t seed) {
    std::vector<Vec3> v = m->vertices();
    for (Vec3& p : v) {
        // Rounds to whole millimetres, so copies of a point that differ by tiny float errors
        // normally hash alike and no crack opens. The offset keeps coordinates down to -100 m
        // positive: -1.8 becomes 98200.
        auto q = [](float x) { return std::uint32_t(std::lround(x * 1000.f) + 100000); };
        std::uint32_t h = q(p.x) * 73856093u ^ q(p.y) * 19349663u ^ q(p.z) * 83492791u ^ seed;
        // Gives a different value from -1 to 1 for each k, one per axis: low bits of 0 give -1 and
        // 65535 gives 1. Height moves by only 0.6 of the amount.
        auto unit = [&](int k) {
            std::uint32_t x = h * (2654435761u + std::uint32_t(k) * 40503u);
            x ^= x >> 15;
            return float(x & 0xffff) / 32767.5f - 1;
        };
        p += Vec3{unit(1), unit(2) * 0.6f, unit(3)} * amount;
    }
    auto out = std::make_shared<hv::Mesh>(m->name());
    // The old normals no longer fit the moved points, so none are passed on; flattening then gives
    // the mesh its faceted look.
    out->set(v, {}, m->colors(), m->indices(), m->uvs());
    return MeshBuilder::flattened(*out);
}

// A tapering tube from two lathe points, each a radius and a height, with its foot at the origin
// so that branches can be turned about their root.
MeshPtr trunk(float base, float top, float height, int segments, Color c) {
    return shaded(ShapeBuilder::lathe({{base, 0}, {top, height}}, segments, c), 0.75f, 1.05f);
}

// The roughness follows the radius, up to 12 percent of it sideways, so small and large crowns
// look alike. The seed tells one crown's lumps from another's.
MeshPtr crown(float r, Color c, std::uint32_t seed, int seg = 7, int rings = 5) {
    return shaded(lumpy(MeshBuilder::sphere(r, seg, rings, c), r * 0.12f, seed), 0.72f, 1.12f);
}

// The main crown reaches down to about 2.2 m (3.7 less 1.8 times 0.85), so it swallows the top of
// the 3 m trunk. Two smaller ones off to the sides break up the round outline.
MeshPtr broadleaf(Color leaf) {
    Parts p;
    p.add(trunk(0.3f, 0.17f, 3.0f, 5, kBark), {});
    p.add(crown(1.8f, leaf, 1, 6, 4), {0, 3.7f, 0}, Quat::identity(), {1, 0.85f, 1});
    p.add(crown(1.25f, leaf, 2, 5, 4), {1.0f, 3.1f, 0.4f});
    p.add(crown(1.15f, scaled(leaf, 1.06f), 4, 5, 4), {-0.4f, 4.5f, -0.3f});
    return p.done("broadleaf");
}

MeshPtr pine(Color needles) {
    Parts p;
    p.add(trunk(0.22f, 0.1f, 1.6f, 5, kBark), {});
    // Each row is foot radius, foot height and tip height. A tier starts below the tip of the one
    // under it, 2.7 against 3.8, so no gap shows, and each is 7 percent lighter than the last.
    const float tiers[][3] = {{2.0f, 1.1f, 3.8f}, {1.55f, 2.7f, 5.2f}, {1.1f, 4.1f, 6.6f}};
    for (int i = 0; i < 3; ++i) {
        auto cone = ShapeBuilder::lathe({{tiers[i][0], tiers[i][1]}, {0, tiers[i][2]}}, 7,
                                        scaled(needles, 1 + 0.07f * float(i)));
        p.add(shaded(lumpy(cone, 0.1f, std::uint32_t(i + 7)), 0.7f, 1.1f), {});
    }
    return p.done("pine");
}

MeshPtr birch(Color leaf) {
    Parts p;
    p.add(trunk(0.17f, 0.09f, 4.2f, 6, {0.9f, 0.88f, 0.84f, 1}), {});
    p.add(crown(1.15f, scaled(leaf, 1.12f), 5), {0, 4.3f, 0}, Quat::identity(), {1, 1.25f, 1});
    p.add(crown(0.85f, scaled(leaf, 1.18f), 6), {0.5f, 3.6f, 0.2f});
    return p.done("birch");
}

// A single sphere stretched 3.2 times in height spans about 1.4 to 7.8 m and hides the top of the
// 2 m trunk.
MeshPtr poplar(Color leaf) {
    Parts p;
    p.add(trunk(0.22f, 0.12f, 2.0f, 6, kBark), {});
    p.add(crown(1.0f, scaled(leaf, 0.95f), 8, 7, 6), {0, 4.6f, 0}, Quat::identity(), {1, 3.2f, 1});
    return p.done("poplar");
}

// There is no trunk. All three crowns dip below y = 0, the first by about 0.12 m, so the bush does
// not hover over slightly uneven ground.
MeshPtr bush(Color leaf) {
    Parts p;
    p.add(crown(0.9f, scaled(leaf, 0.9f), 9, 6, 4), {0, 0.55f, 0}, Quat::identity(), {1, 0.75f, 1});
    p.add(crown(0.7f, leaf, 10, 6, 4), {0.65f, 0.45f, 0.2f}, Quat::identity(), {1, 0.8f, 1});
    p.add(crown(0.6f, scaled(leaf, 1.05f), 11, 6, 4), {-0.5f, 0.4f, -0.35f});
    return p.done("bush");
}

MeshPtr palm(Color leaf) {
    Parts p;
    // A trunk that leans and curves: rings along a bent path.
    std::vector<Vec3> path;
    // The sideways shift grows with the square of the height: 0.22 m halfway up, 0.9 m at the 6.5
    // m top.
    for (int i = 0; i <= 8; ++i) {
        float t = float(i) / 8;
        path.push_back({0.9f * t * t, 6.5f * t, 0});
    }
    std::vector<Vec2> ring;
    // The ring is listed from the last angle to the first. Its direction decides which way the
    // swept faces look, so keep it when changing the number of sides.
    for (int k = 6; k > 0; --k) {
        float a = 2 * hv::kPi * float(k) / 6;
        ring.push_back({0.2f * std::cos(a), 0.2f * std::sin(a)});
    }
    hv::SweepProfile section{ring, true};
    // The sweep's up leans with the path; near vertical it keeps level.
    p.add(shaded(ShapeBuilder::sweep(path, section, {0.55f, 0.42f, 0.3f, 1}), 0.8f, 1.05f), {});
    Vec3 top = path.back();
    // A blade of two triangles, 1.1 m wide at the bend and drooping to its tip. Both are added
    // again with reversed winding and normal, so the blade shows from below as well.
    auto frond = [&](float yaw) {
        hv::MeshWriter w(leaf);
        Vec3 a{0, 0, 0}, b{0.55f, 0.25f, 1.6f}, c{-0.55f, 0.25f, 1.6f}, d{0, -0.9f, 3.4f};
        w.flatTriangle(a, b, c, Vec3::up());
        w.flatTriangle(b, d, c, Vec3::up());
        w.flatTriangle(a, c, b, -Vec3::up());
        w.flatTriangle(b, c, d, -Vec3::up());
        return w.build("frond");
    };
    // Fronds are built with their root at the origin, so turning them by steps of about 51 degrees
    // fans them round the trunk's top.
    for (int k = 0; k < 7; ++k) p.add(frond(0), top, Quat::euler(-10, float(k) * 360.f / 7, 0));
    return p.done("palm");
}

// Three bare branches start inside the trunk at 2.2, 2.8 and 3.4 m, so their open ends are hidden.
// It has its own grey and takes no foliage colour.
MeshPtr deadtree() {
    Parts p;
    Color grey{0.45f, 0.4f, 0.36f, 1};
    p.add(trunk(0.28f, 0.12f, 4.5f, 5, grey), {});
    p.add(trunk(0.1f, 0.04f, 2.0f, 4, grey), {0, 2.8f, 0}, Quat::euler(0, 0, -45));
    p.add(trunk(0.09f, 0.03f, 1.8f, 4, grey), {0, 3.4f, 0}, Quat::euler(40, 120, 0));
    p.add(trunk(0.08f, 0.03f, 1.4f, 4, grey), {0, 2.2f, 0}, Quat::euler(-35, 240, 0));
    return p.done("deadtree");
}

// The ball is centred on the origin, so its lower half sits in the ground and the rock looks
// embedded.
MeshPtr rock() {
    return shaded(lumpy(MeshBuilder::sphere(1, 6, 4, {0.56f, 0.54f, 0.5f, 1}), 0.22f, 21), 0.7f, 1.1f);
}

// The arm reaches along +z, so the yaw given to a lamp is the direction in which its head hangs
// out. The head's middle is 1.45 m from the post.
MeshPtr lamp() {
    Parts p;
    Color paint{0.2f, 0.26f, 0.24f, 1};
    p.add(ShapeBuilder::lathe({{0.16f, 0}, {0.12f, 0.5f}, {0.075f, 0.56f}, {0.06f, 5.55f}}, 8, paint, 40),
          {});
    // An arm reaching out over the road, and the head.
    std::vector<Vec3> arm{{0, 5.4f, 0}, {0, 5.75f, 0.4f}, {0, 5.8f, 1.0f}, {0, 5.72f, 1.3f}};
    std::vector<Vec2> ring;
    for (int k = 5; k > 0; --k)
        ring.push_back(
            {0.045f * std::cos(2 * hv::kPi * float(k) / 5), 0.045f * std::sin(2 * hv::kPi * float(k) / 5)});
    p.add(ShapeBuilder::sweep(arm, {ring, true}, paint), {});
    p.add(MeshBuilder::bevelBox({0.34f, 0.14f, 0.62f}, 0.04f, paint), {0, 5.72f, 1.45f});
    p.add(MeshBuilder::box({0.26f, 0.02f, 0.5f}, {0.85f, 0.82f, 0.7f, 1}), {0, 5.64f, 1.45f});
    return p.done("lamp");
}

// A night panel for the same pose as the lamp. It is 1 cm wider on each side than the pale lens
// and hangs 1 cm lower, so it covers the lens without sharing its underside. Moving the lamp's
// head means moving this too.
MeshPtr lampGlow() {
    Parts p;
    p.add(MeshBuilder::box({0.28f, 0.03f, 0.52f}, {1, 0.93f, 0.72f, 1}), {0, 5.635f, 1.45f});
    return p.done("lampGlow");
}

// A disc of light, bright in the middle and gone at its rim (radius 1).
MeshPtr pool() {
    hv::MeshWriter w;
    const int seg = 20;
    const float rings[] = {0, 0.35f, 0.7f, 1};
    const float light[] = {1, 0.75f, 0.3f, 0};
    std::vector<std::vector<std::uint32_t>> idx(4);
    // The centre ring has radius 0, so one vertex serves it; the other three have 20 each, 61 in
    // total.
    for (int r = 0; r < 4; ++r)
        for (int s = 0; s < (r == 0 ? 1 : seg); ++s) {
            float a = 2 * hv::kPi * float(s) / float(seg);
            // The fade is in the colour while alpha stays 1. The rim is black, which vanishes
            // where the light is added to the ground but not under plain blending.
            Color c{kWarm.r * light[r], kWarm.g * light[r], kWarm.b * light[r], 1};
            idx[std::size_t(r)].push_back(
                w.vertex({rings[r] * std::cos(a), 0, rings[r] * std::sin(a)}, Vec3::up(), {}, c));
        }
    // Joins the rings into 20 centre triangles and 80 between rings. The modulo closes the circle,
    // joining segment 19 back to 0, and the vertex order makes the faces look up.
    for (int s = 0; s < seg; ++s) {
        std::uint32_t a = idx[1][std::size_t(s)], b = idx[1][std::size_t((s + 1) % seg)];
        w.triangle(idx[0][0], b, a);
        for (int r = 1; r < 3; ++r) {
            std::uint32_t a0 = idx[std::size_t(r)][std::size_t(s)],
                          a1 = idx[std::size_t(r)][std::size_t((s + 1) % seg)];
            std::uint32_t b0 = idx[std::size_t(r + 1)][std::size_t(s)],
                          b1 = idx[std::size_t(r + 1)][std::size_t((s + 1) % seg)];
            w.triangle(a0, a1, b1);
            w.triangle(a0, b1, b0);
        }
    }
    return w.build("pool");
}

MeshPtr haybale() {
    Parts p;
    auto roll = MeshBuilder::smoothed(*MeshBuilder::cylinder(0.75f, 1.2f, 12, {0.86f, 0.74f, 0.42f, 1}), 45);
    // Laid on its side with its axis along x and raised by its radius, so it rests on the ground.
    p.add(roll, {0, 0.75f, 0}, Quat::euler(0, 0, 90));
    return p.done("haybale");
}

const Color kPaints[] = {{0.78f, 0.16f, 0.14f, 1}, {0.16f, 0.34f, 0.7f, 1},  {0.92f, 0.9f, 0.86f, 1},
                         {0.2f, 0.2f, 0.22f, 1},   {0.85f, 0.62f, 0.15f, 1}, {0.3f, 0.55f, 0.35f, 1},
                         {0.6f, 0.62f, 0.66f, 1},  {0.45f, 0.2f, 0.45f, 1}};

// Front is +z. The paint wraps at 8, so 9 gives the same colour as 1, but a negative number would
// index before the table.
MeshPtr car(int paint, bool van) {
    Color body = kPaints[paint % 8];
    Parts p;
    float len = van ? 4.8f : 4.2f, wid = 1.8f;
    p.add(MeshBuilder::bevelBox({wid, 0.72f, len}, 0.16f, body), {0, 0.62f, 0});
    // The van's body box is moved back so that its front face falls at 0.24 of the length, 1.15 m
    // for 4.8 m. The windscreen is placed from the same fraction, so change both together.
    if (van) {
        p.add(MeshBuilder::bevelBox({wid - 0.04f, 1.05f, len * 0.72f}, 0.14f, body),
              {0, 1.45f, -len * 0.12f});
        p.add(MeshBuilder::box({wid - 0.12f, 0.5f, 0.05f}, kCarGlass), {0, 1.55f, len * 0.24f + 0.02f});
        p.add(MeshBuilder::box({wid - 0.1f, 0.45f, 0.9f}, kCarGlass), {0, 1.2f, len * 0.32f});
    } else {
        // The car's cabin is one block of glass; a thin lid in the body colour makes it read as
        // roof over windows.
        p.add(MeshBuilder::bevelBox({wid - 0.12f, 0.62f, len * 0.5f}, 0.18f, kCarGlass),
              {0, 1.25f, -len * 0.05f});
        p.add(MeshBuilder::bevelBox({wid - 0.1f, 0.08f, len * 0.44f}, 0.03f, body), {0, 1.58f, -len * 0.05f});
    }
    // Turned so that the axle runs across the car, with the centre one radius, 0.34 m, above the
    // ground.
    auto wheel = MeshBuilder::cylinder(0.34f, 0.24f, 10, kTyre);
    for (float z : {len * 0.32f, -len * 0.32f})
        for (float x : {wid * 0.45f, -wid * 0.45f}) p.add(wheel, {x, 0.34f, z}, Quat::euler(0, 0, 90));
    auto lamp = MeshBuilder::box({0.32f, 0.12f, 0.04f}, {1, 0.95f, 0.8f, 1});
    auto tail = MeshBuilder::box({0.3f, 0.12f, 0.04f}, {0.7f, 0.08f, 0.06f, 1});
    for (float x : {0.6f, -0.6f}) {
        p.add(lamp, {x, 0.75f, len * 0.5f});
        p.add(tail, {x, 0.78f, -len * 0.5f});
    }
    return p.done(van ? "van" : "car");
}

const Color kContainerPaints[] = {{0.7f, 0.2f, 0.16f, 1},   {0.18f, 0.36f, 0.62f, 1},
                                  {0.25f, 0.5f, 0.32f, 1},  {0.85f, 0.52f, 0.15f, 1},
                                  {0.62f, 0.63f, 0.62f, 1}, {0.55f, 0.22f, 0.4f, 1}};

// The long side is z, and the paint wraps at 6 and must not be negative.
MeshPtr container(int paint) {
    Color c = kContainerPaints[paint % 6];
    Parts p;
    const float L = 6.06f, W = 2.44f, H = 2.59f;
    p.add(MeshBuilder::bevelBox({W, H, L}, 0.06f, c), {0, H / 2, 0});
    // Ribs down the sides and a darker frame round the ends.
    auto rib = MeshBuilder::box({0.06f, H - 0.3f, 0.12f}, scaled(c, 0.82f));
    // Twelve ribs divide the length less 0.4 m at each end into 11 steps of about 0.48 m, from
    // -2.63 to 2.63. They stand out 5 cm from the side so that they catch the light.
    for (int k = 0; k < 12; ++k) {
        float z = -L / 2 + 0.4f + float(k) * (L - 0.8f) / 11;
        p.add(rib, {W / 2 + 0.02f, H / 2, z});
        p.add(rib, {-W / 2 - 0.02f, H / 2, z});
    }
    auto bar = MeshBuilder::box({0.05f, H - 0.3f, 0.05f}, scaled(c, 0.6f));
    // The bars are on the +z end only, which makes that end read as the doors.
    for (float x : {-0.3f, 0.3f}) p.add(bar, {x, H / 2, L / 2 + 0.02f});
    return p.done("container");
}

MeshPtr crates() {
    Parts p;
    auto crate = MeshBuilder::bevelBox({1.1f, 1.1f, 1.1f}, 0.05f, kWood);
    auto slat = MeshBuilder::box({1.14f, 0.12f, 1.14f}, scaled(kWood, 0.75f));
    // The third crate sits at 1.65 m, exactly one crate height above the other two, and straddles
    // them.
    const Vec3 at[] = {{-0.6f, 0.55f, 0}, {0.6f, 0.55f, 0.1f}, {0, 1.65f, 0.05f}};
    for (Vec3 a : at) {
        p.add(crate, a);
        p.add(slat, a + Vec3{0, 0.3f, 0});
        p.add(slat, a - Vec3{0, 0.3f, 0});
    }
    return p.done("crates");
}

MeshPtr barrels() {
    Parts p;
    auto drum = MeshBuilder::smoothed(*ShapeBuilder::lathe({{0.3f, 0}, {0.31f, 0.45f}, {0.3f, 0.9f}}, 12,
                                                           {0.2f, 0.36f, 0.62f, 1}),
                                      50);
    auto red = MeshBuilder::smoothed(*ShapeBuilder::lathe({{0.3f, 0}, {0.31f, 0.45f}, {0.3f, 0.9f}}, 12,
                                                          {0.72f, 0.2f, 0.15f, 1}),
                                     50);
    p.add(drum, {-0.35f, 0, -0.35f});
    p.add(red, {0.35f, 0, -0.3f});
    p.add(drum, {0.32f, 0, 0.36f});
    p.add(red, {-0.3f, 0, 0.38f});
    return p.done("barrels");
}

MeshPtr pallets() {
    Parts p;
    auto board = MeshBuilder::box({1.2f, 0.03f, 0.12f}, {0.72f, 0.58f, 0.4f, 1});
    auto block = MeshBuilder::box({0.12f, 0.1f, 1.0f}, {0.62f, 0.48f, 0.32f, 1});
    // Each level takes 0.16 m: blocks from 0 to 0.10, boards from 0.10 to 0.13, then a 3 cm gap
    // that lets the stack read as separate pallets.
    for (int level = 0; level < 5; ++level) {
        float y = float(level) * 0.16f;
        for (float x : {-0.5f, 0.f, 0.5f}) p.add(block, {x, y + 0.05f, 0});
        for (int k = 0; k < 6; ++k) p.add(board, {0, y + 0.115f, -0.45f + float(k) * 0.18f});
    }
    return p.done("pallets");
}

// The bands stand 5 cm outside the 3 m wall and the ladder 10 cm outside it on +z. Its 24 rungs
// run from 0.4 to 11.9 m between 12 m rails.
MeshPtr silo() {
    Parts p;
    Color metal{0.78f, 0.8f, 0.8f, 1};
    p.add(shaded(MeshBuilder::smoothed(
                     *ShapeBuilder::lathe({{3, 0}, {3, 11}, {2.7f, 12.2f}, {1.6f, 13.4f}, {0.4f, 14}}, 16,
                                          metal),
                     30),
                 0.8f, 1.05f),
          {});
    auto band =
        MeshBuilder::smoothed(*ShapeBuilder::lathe({{3.05f, 0}, {3.05f, 0.25f}}, 16, scaled(metal, 0.85f)),
                              30);
    for (float y : {2.5f, 5.5f, 8.5f}) p.add(band, {0, y, 0});
    auto rail = MeshBuilder::box({0.05f, 12, 0.05f}, kDarkSteel);
    for (float x : {-0.25f, 0.25f}) p.add(rail, {x, 6, 3.1f});
    for (int k = 0; k < 24; ++k)
        p.add(MeshBuilder::box({0.5f, 0.04f, 0.04f}, kDarkSteel), {0, 0.4f + float(k) * 0.5f, 3.1f});
    return p.done("silo");
}

MeshPtr tank() {
    Parts p;
    Color paint{0.9f, 0.9f, 0.86f, 1};
    p.add(shaded(MeshBuilder::smoothed(
                     *ShapeBuilder::lathe({{6, 0}, {6, 7}, {4, 7.6f}, {0, 7.9f}}, 20, paint), 30),
                 0.78f, 1.05f),
          {});
    auto post = MeshBuilder::box({0.06f, 1, 0.06f}, kDarkSteel);
    // Twenty posts, 18 degrees apart, stand just outside the wall and rise from 6.9 to 7.9 m, past
    // the wall's top edge at 7.
    for (int k = 0; k < 20; ++k) {
        float a = 2 * hv::kPi * float(k) / 20;
        p.add(post, {6.05f * std::cos(a), 7.4f, 6.05f * std::sin(a)});
    }
    // Stairs winding up the side.
    auto step = MeshBuilder::box({0.9f, 0.06f, 0.35f}, kDarkSteel);
    // Twenty steps climb 0.35 m each to 6.65 m, just under the top edge, over about a quarter
    // turn. The negative yaw keeps the long side of a step pointing out from the tank's middle.
    for (int k = 0; k < 20; ++k) {
        float a = float(k) * 0.08f, y = 0.35f * float(k);
        p.add(step, {6.5f * std::cos(a), y, 6.5f * std::sin(a)}, Quat::euler(0, -a * 180.f / hv::kPi, 0));
    }
    return p.done("tank");
}

// Legs stand at x 9 and z 6 either side of the origin. The 56 m boom is centred at z 12, so it
// reaches 40 m forward and 16 m back, with the machine house on the short end.
MeshPtr crane() {
    Parts p;
    Color red{0.82f, 0.22f, 0.16f, 1}, white{0.92f, 0.92f, 0.9f, 1};
    auto leg = MeshBuilder::bevelBox({1.2f, 30, 1.2f}, 0.15f, red);
    for (float x : {-9.f, 9.f})
        for (float z : {-6.f, 6.f}) p.add(leg, {x, 15, z});
    auto beam = MeshBuilder::bevelBox({20, 1.6f, 1.6f}, 0.2f, red);
    for (float z : {-6.f, 6.f}) p.add(beam, {0, 29, z});
    p.add(MeshBuilder::bevelBox({2, 2.2f, 14}, 0.2f, red), {-9, 31, 0});
    p.add(MeshBuilder::bevelBox({2, 2.2f, 14}, 0.2f, red), {9, 31, 0});
    // The boom reaching out over the quay, and its cabin.
    p.add(MeshBuilder::bevelBox({2.2f, 2.4f, 56}, 0.25f, white), {0, 33.5f, 12});
    p.add(MeshBuilder::bevelBox({3.5f, 3, 4}, 0.3f, white), {0, 30.5f, 14});
    p.add(MeshBuilder::box({3.3f, 1.2f, 0.1f}, kCarGlass), {0, 30.8f, 16.05f});
    auto stay = MeshBuilder::box({0.25f, 0.25f, 30}, white);
    p.add(stay, {0, 40, 18}, Quat::euler(-20, 0, 0));
    p.add(MeshBuilder::bevelBox({2.6f, 8, 2.6f}, 0.2f, red), {0, 38.5f, -4});
    p.add(MeshBuilder::box({4, 3, 6}, {0.3f, 0.3f, 0.32f, 1}), {0, 33.5f, -14});
    return p.done("crane");
}

MeshPtr windmill() {
    Parts p;
    p.add(shaded(MeshBuilder::smoothed(*ShapeBuilder::lathe({{1.6f, 0}, {0.9f, 30}}, 12, kWhite), 40), 0.85f,
                 1.05f),
          {});
    p.add(MeshBuilder::bevelBox({1.6f, 1.6f, 4}, 0.4f, kWhite), {0, 30.8f, -0.4f});
    // The blade's root is at the origin, so the three turns of 20, 140 and 260 degrees spread the
    // blades round the hub. With the hub at 30.8 m, a 13 m blade stays above about 17.8 m.
    std::vector<Vec2> blade{{-0.35f, 0}, {0.45f, 0}, {0.15f, 13}, {-0.05f, 13}};
    auto b = ShapeBuilder::extrude(blade, 0.12f, kWhite);
    for (int k = 0; k < 3; ++k) p.add(b, {0, 30.8f, 1.8f}, Quat::euler(0, 0, 20 + float(k) * 120));
    p.add(MeshBuilder::sphere(0.55f, 8, 5, kWhite), {0, 30.8f, 1.8f});
    return p.done("windmill");
}

// Each layer stands slightly proud of the one behind: the board's face is at z 0.09, the inner
// panel's at 0.11 and the white lines' at 0.125. Faces in one plane would flicker.
MeshPtr sign() {
    Parts p;
    p.add(MeshBuilder::cylinder(0.05f, 2.6f, 6, kSteel), {0, 1.3f, 0});
    p.add(MeshBuilder::bevelBox({1.5f, 0.8f, 0.06f}, 0.03f, {0.15f, 0.42f, 0.3f, 1}), {0, 2.4f, 0.06f});
    p.add(MeshBuilder::box({1.3f, 0.6f, 0.02f}, {0.18f, 0.5f, 0.36f, 1}), {0, 2.4f, 0.1f});
    p.add(MeshBuilder::box({0.9f, 0.08f, 0.02f}, kWhite), {0, 2.5f, 0.115f});
    p.add(MeshBuilder::box({0.6f, 0.08f, 0.02f}, kWhite), {-0.15f, 2.3f, 0.115f});
    return p.done("sign");
}

// The back is on -z, so someone sitting looks along +z.
MeshPtr bench() {
    Parts p;
    auto slat = MeshBuilder::bevelBox({1.8f, 0.06f, 0.12f}, 0.02f, kWood);
    for (int k = 0; k < 3; ++k) p.add(slat, {0, 0.45f, -0.15f + float(k) * 0.15f});
    for (int k = 0; k < 2; ++k) p.add(slat, {0, 0.7f + float(k) * 0.15f, -0.28f}, Quat::euler(-15, 0, 0));
    auto leg = MeshBuilder::box({0.06f, 0.45f, 0.5f}, kDarkSteel);
    for (float x : {-0.75f, 0.75f}) p.add(leg, {x, 0.22f, -0.05f});
    return p.done("bench");
}

MeshPtr bollard() {
    Parts p;
    p.add(ShapeBuilder::lathe({{0.1f, 0}, {0.1f, 0.8f}, {0.05f, 0.9f}}, 8, {0.3f, 0.3f, 0.32f, 1}, 40), {});
    // The white band is 5 mm wider than the post, so the two surfaces do not coincide.
    p.add(ShapeBuilder::lathe({{0.105f, 0}, {0.105f, 0.08f}}, 8, kWhite), {0, 0.65f, 0});
    return p.done("bollard");
}

MeshPtr cone() {
    Parts p;
    Color orange{0.96f, 0.42f, 0.08f, 1};
    p.add(MeshBuilder::bevelBox({0.5f, 0.05f, 0.5f}, 0.02f, orange), {0, 0.025f, 0});
    // Three separate pieces share their joining radii, 0.14 at 0.3 m and 0.11 at 0.45 m, so the
    // colour changes sharply without a step in the outline.
    p.add(ShapeBuilder::lathe({{0.18f, 0.05f}, {0.14f, 0.3f}}, 10, orange, 40), {});
    p.add(ShapeBuilder::lathe({{0.14f, 0.3f}, {0.11f, 0.45f}}, 10, kWhite, 40), {});
    p.add(ShapeBuilder::lathe({{0.11f, 0.45f}, {0.03f, 0.72f}}, 10, orange, 40), {});
    return p.done("cone");
}

// A parking bay painted on its own asphalt: white lines down both sides
// and a concrete wheel stop at its head.
MeshPtr bay() {
    Parts p;
    p.add(MeshBuilder::box({3.5f, 0.04f, 6.2f}, {0.27f, 0.27f, 0.29f, 1}), {0, 0.02f, 0});
    // Bold lines: a bay must read from across the lot.
    auto line = MeshBuilder::box({0.24f, 0.01f, 5.8f}, {0.97f, 0.97f, 0.94f, 1});
    // The lines run from 1.51 to 1.75 m out, flush with the edge of the 3.5 m asphalt. They lie
    // from 0.04 to 0.05 m high, right on top of it.
    for (float x : {-1.63f, 1.63f}) p.add(line, {x, 0.045f, -0.2f});
    p.add(MeshBuilder::bevelBox({1.7f, 0.14f, 0.26f}, 0.04f, {0.72f, 0.71f, 0.68f, 1}), {0, 0.11f, 2.55f});
    return p.done("bay");
}

MeshPtr barrier() {
    Parts p;
    // Six planks of 0.34 m on the same step touch each other and make one striped bar of about 2
    // m.
    for (int k = 0; k < 6; ++k) {
        Color c = k % 2 ? kWhite : Color{0.85f, 0.16f, 0.12f, 1};
        p.add(MeshBuilder::box({0.34f, 0.25f, 0.08f}, c), {-0.85f + float(k) * 0.34f, 0.85f, 0});
    }
    auto leg = MeshBuilder::box({0.08f, 1, 0.08f}, kSteel);
    for (float x : {-0.9f, 0.9f}) p.add(leg, {x, 0.5f, 0});
    auto foot = MeshBuilder::box({0.1f, 0.06f, 0.7f}, kSteel);
    for (float x : {-0.9f, 0.9f}) p.add(foot, {x, 0.03f, 0});
    return p.done("barrier");
}

MeshPtr pole() {
    Parts p;
    p.add(trunk(0.16f, 0.12f, 8.5f, 6, {0.42f, 0.32f, 0.22f, 1}), {});
    p.add(MeshBuilder::box({2.2f, 0.12f, 0.12f}, {0.4f, 0.3f, 0.2f, 1}), {0, 7.9f, 0});
    auto insulator = MeshBuilder::cylinder(0.05f, 0.2f, 6, {0.85f, 0.85f, 0.8f, 1});
    for (float x : {-0.9f, 0.f, 0.9f}) p.add(insulator, {x, 8.05f, 0});
    return p.done("pole");
}

// The pictures face +z only; the back stays white. The posts end at 4.2 m, behind the board, whose
// lower edge is at 3.1 m.
MeshPtr billboard() {
    Parts p;
    auto post = MeshBuilder::box({0.25f, 4.2f, 0.25f}, kSteel);
    for (float x : {-2.2f, 2.2f}) p.add(post, {x, 2.1f, 0});
    p.add(MeshBuilder::bevelBox({6.2f, 3, 0.2f}, 0.05f, kWhite), {0, 4.6f, 0});
    p.add(MeshBuilder::box({2.9f, 2.7f, 0.04f}, {0.95f, 0.62f, 0.12f, 1}), {-1.5f, 4.6f, 0.12f});
    p.add(MeshBuilder::box({2.9f, 2.7f, 0.04f}, {0.2f, 0.45f, 0.75f, 1}), {1.5f, 4.6f, 0.12f});
    p.add(MeshBuilder::box({2.2f, 0.5f, 0.02f}, kWhite), {1.5f, 4.9f, 0.15f});
    return p.done("billboard");
}

MeshPtr logpile() {
    Parts p;
    auto log = MeshBuilder::cylinder(0.25f, 4, 8, {0.5f, 0.36f, 0.22f, 1});
    // A slightly thinner and 2 cm longer log inside the first one, so that a pale cut face shows
    // at both ends within a ring of bark.
    auto end = MeshBuilder::cylinder(0.23f, 4.02f, 8, {0.78f, 0.64f, 0.42f, 1});
    for (int row = 0; row < 3; ++row)
        for (int k = 0; k < 4 - row; ++k) {
            // Rows hold 4, 3 and 2 logs. Each row shifts by half a log, 0.25 m, and rises 0.43 m,
            // close to the 0.433 m at which round logs of this size nest.
            Vec3 at{-0.75f + float(k) * 0.5f + float(row) * 0.25f, 0.25f + float(row) * 0.43f, 0};
            p.add(log, at, Quat::euler(90, 0, 0));
            p.add(end, at, Quat::euler(90, 0, 0), {1, 1, 1});
        }
    return p.done("logpile");
}

MeshPtr gravelheap() {
    return shaded(lumpy(ShapeBuilder::lathe({{6, 0}, {4, 1.8f}, {1.5f, 3.2f}, {0, 3.5f}}, 10,
                                            {0.6f, 0.57f, 0.52f, 1}),
                        0.35f, 31),
                  0.8f, 1.08f);
}

MeshPtr tent() {
    std::vector<Vec2> outline{{-1.3f, 0}, {0, 1.7f}, {1.3f, 0}};
    Parts p;
    p.add(ShapeBuilder::extrude(outline, 3, {0.9f, 0.55f, 0.15f, 1}), {});
    // The dark doorway lies 1 cm beyond half of the tent's 3 m length, so it shows on the end face
    // instead of flickering with it.
    p.add(MeshBuilder::box({0.7f, 1.1f, 0.02f}, {0.25f, 0.15f, 0.08f, 1}), {0, 0.55f, 1.51f});
    return p.done("tent");
}

MeshPtr fencePanel() {
    Parts p;
    auto post = MeshBuilder::bevelBox({0.14f, 1.25f, 0.14f}, 0.03f, scaled(kWood, 0.85f));
    // Posts stand at the left end and the middle, not at the right end: on a 4 m step the next
    // panel's first post closes it. A post at +2 as well would double up in every joint.
    for (float x : {-2.f, 0.f}) p.add(post, {x, 0.62f, 0});
    // Rails this thin show no bevel: plain boxes, for the long rows of them.
    auto rail = MeshBuilder::box({4, 0.12f, 0.06f}, kWood);
    for (float y : {0.45f, 0.95f}) p.add(rail, {0, y, 0.05f});
    return p.done("fencePanel");
}

MeshPtr hedge() {
    return shaded(lumpy(MeshBuilder::bevelBox({4.1f, 1.4f, 1.1f}, 0.35f, {0.26f, 0.48f, 0.22f, 1}), 0.08f,
                        41),
                  0.7f, 1.1f);
}

// Wall and coping are 5 and 10 cm longer than 4 m, so panels set every 4 m overlap and show no
// gap. The coping dips 3 cm into the wall.
MeshPtr wallPanel() {
    Parts p;
    p.add(shaded(MeshBuilder::bevelBox({4.05f, 1.1f, 0.5f}, 0.08f, {0.66f, 0.62f, 0.55f, 1}), 0.85f, 1.05f),
          {0, 0.55f, 0});
    p.add(MeshBuilder::bevelBox({4.1f, 0.12f, 0.58f}, 0.03f, {0.58f, 0.55f, 0.5f, 1}), {0, 1.13f, 0});
    return p.done("wallPanel");
}

MeshPtr railPanel() {
    Parts p;
    // A W-beam on posts, galvanised.
    hv::SweepProfile beam{{{0.0f, 0.3f}, {0.07f, 0.36f}, {0.0f, 0.43f}, {0.07f, 0.5f}, {0.0f, 0.57f}}};
    p.add(ShapeBuilder::sweep({{-2.02f, 0, 0}, {2.02f, 0, 0}}, beam, {0.76f, 0.78f, 0.8f, 1}), {0, 0, 0},
          Quat::identity());
    auto post = MeshBuilder::box({0.1f, 0.75f, 0.1f}, {0.5f, 0.52f, 0.54f, 1});
    for (float x : {-2.f, 0.f}) p.add(post, {x, 0.37f, -0.1f});
    return p.done("railPanel");
}

MeshPtr pier() {
    Parts p;
    // Hangs from y 0 down to -3.2 m, so it is placed by its top and not by its foot.
    p.add(MeshBuilder::bevelBox({1, 3.2f, 1.1f}, 0.1f, {0.7f, 0.69f, 0.66f, 1}), {0, -1.6f, 0});
    return p.done("pier");
}

struct Recipe {
    std::function<MeshPtr()> near, far;
};

// Picks the near tree or a cheaper far one of about the same size and colour, so the swap is hard
// to see. Keep the two in step when changing a tree's size. Any other kind ends as the dead tree,
// which ignores both colour and distance.
MeshPtr tree(const std::string& kind, Color leaf, bool far) {
    if (kind == "pine") {
        if (!far) return pine(leaf);
        Parts p;
        // One cone from 0.9 to 6.6 m stands for the three tiers, which end at the same tip.
        p.add(shaded(ShapeBuilder::lathe({{2.0f, 0.9f}, {0, 6.6f}}, 6, leaf), 0.7f, 1.1f), {});
        return p.done("pineFar");
    }
    if (kind == "broadleaf") {
        if (!far) return broadleaf(leaf);
        Parts p;
        p.add(trunk(0.3f, 0.17f, 3.0f, 4, kBark), {});
        // One flattened sphere covers the three crowns, from about 2 to 5.8 m.
        p.add(shaded(MeshBuilder::sphere(2.1f, 6, 3, leaf), 0.75f, 1.1f), {0, 3.9f, 0}, Quat::identity(),
              {1, 0.9f, 1});
        return p.done("broadleafFar");
    }
    if (kind == "poplar") {
        if (!far) return poplar(leaf);
        Parts p;
        p.add(trunk(0.22f, 0.12f, 2.0f, 4, kBark), {});
        p.add(crown(1.0f, scaled(leaf, 0.95f), 8, 5, 4), {0, 4.6f, 0}, Quat::identity(), {1, 3.2f, 1});
        return p.done("poplarFar");
    }
    if (kind == "bush") {
        if (!far) return bush(leaf);
        Parts p;
        p.add(crown(1.0f, scaled(leaf, 0.95f), 9, 5, 3), {0.1f, 0.5f, 0}, Quat::identity(), {1.2f, 0.75f, 1});
        return p.done("bushFar");
    }
    if (kind == "birch") {
        if (!far) return birch(leaf);
        Parts p;
        p.add(trunk(0.17f, 0.09f, 4.2f, 4, {0.9f, 0.88f, 0.84f, 1}), {});
        p.add(crown(1.25f, scaled(leaf, 1.14f), 5, 5, 3), {0.15f, 4.1f, 0.05f}, Quat::identity(), {1, 1.3f, 1});
        return p.done("birchFar");
    }
    if (kind == "palm") {
        if (!far) return palm(leaf);
        Parts p;
        // A straight trunk in place of the curved one. Leaning 8 degrees over 6.5 m moves its top
        // about 0.9 m sideways, which meets the fronds placed at x 0.9.
        p.add(trunk(0.22f, 0.16f, 6.5f, 4, {0.55f, 0.42f, 0.3f, 1}), {}, Quat::euler(0, 0, -8));
        hv::MeshWriter w(leaf);
        Vec3 a{0, 0, 0}, b{0, 0.2f, 1.8f}, d{0, -0.9f, 3.4f};
        // Each frond a bent blade, seen from above and below.
        w.flatTriangle(a, b + Vec3{0.5f, 0, 0}, b - Vec3{0.5f, 0, 0}, Vec3::up());
        w.flatTriangle(a, b - Vec3{0.5f, 0, 0}, b + Vec3{0.5f, 0, 0}, -Vec3::up());
        w.flatTriangle(b + Vec3{0.5f, 0, 0}, d, b - Vec3{0.5f, 0, 0}, Vec3::up());
        w.flatTriangle(b + Vec3{0.5f, 0, 0}, b - Vec3{0.5f, 0, 0}, d, -Vec3::up());
        auto frond = w.build("frond");
        for (int k = 0; k < 5; ++k) p.add(frond, {0.9f, 6.5f, 0}, Quat::euler(-10, float(k) * 72.f, 0));
        return p.done("palmFar");
    }
    return deadtree();
}

// Far stand-ins of the props seen in numbers (lamps down every road,
// fence rows, yard stock): the same outline in plain boxes and fewer sides.
MeshPtr lampFar() {
    Parts p;
    Color paint{0.2f, 0.26f, 0.24f, 1};
    p.add(ShapeBuilder::lathe({{0.12f, 0}, {0.06f, 5.55f}}, 4, paint), {});
    p.add(MeshBuilder::box({0.08f, 0.08f, 1.3f}, paint), {0, 5.72f, 0.65f});
    // The head keeps the size and place it has on the near lamp, so the separate glow panel fits
    // under both.
    p.add(MeshBuilder::box({0.34f, 0.14f, 0.62f}, paint), {0, 5.72f, 1.45f});
    return p.done("lampFar");
}

MeshPtr palletsFar() {
    Parts p;
    // A solid block about as high as the five pallets, whose top is at 0.77 m.
    p.add(MeshBuilder::box({1.2f, 0.8f, 1.0f}, {0.7f, 0.56f, 0.38f, 1}), {0, 0.4f, 0});
    return p.done("palletsFar");
}

MeshPtr barrelsFar() {
    Parts p;
    // These cylinders are centred on their middle, unlike the lathed drums that start at their
    // foot, hence the 0.45 m in the positions below.
    auto drum = MeshBuilder::cylinder(0.31f, 0.9f, 6, {0.2f, 0.36f, 0.62f, 1});
    auto red = MeshBuilder::cylinder(0.31f, 0.9f, 6, {0.72f, 0.2f, 0.15f, 1});
    p.add(drum, {-0.35f, 0.45f, -0.35f});
    p.add(red, {0.35f, 0.45f, -0.3f});
    p.add(drum, {0.32f, 0.45f, 0.36f});
    p.add(red, {-0.3f, 0.45f, 0.38f});
    return p.done("barrelsFar");
}

MeshPtr cratesFar() {
    Parts p;
    auto crate = MeshBuilder::box({1.1f, 1.1f, 1.1f}, kWood);
    // Same positions as the near crates, without the slats.
    for (Vec3 a : {Vec3{-0.6f, 0.55f, 0}, Vec3{0.6f, 0.55f, 0.1f}, Vec3{0, 1.65f, 0.05f}}) p.add(crate, a);
    return p.done("cratesFar");
}

MeshPtr fencePanelFar() {
    Parts p;
    // Only the bevel on the posts is dropped; posts and rails keep their places, so a row does not
    // shift when it changes over.
    auto post = MeshBuilder::box({0.14f, 1.25f, 0.14f}, scaled(kWood, 0.85f));
    for (float x : {-2.f, 0.f}) p.add(post, {x, 0.62f, 0});
    auto rail = MeshBuilder::box({4, 0.12f, 0.06f}, kWood);
    for (float y : {0.45f, 0.95f}) p.add(rail, {0, y, 0.05f});
    return p.done("fencePanelFar");
}

MeshPtr benchFar() {
    Parts p;
    // One board of 0.42 m covers the same depth as the three slats, and the one below stands for
    // both slats of the back.
    p.add(MeshBuilder::box({1.8f, 0.06f, 0.42f}, kWood), {0, 0.45f, 0});
    p.add(MeshBuilder::box({1.8f, 0.3f, 0.05f}, kWood), {0, 0.78f, -0.28f}, Quat::euler(-15, 0, 0));
    auto leg = MeshBuilder::box({0.06f, 0.45f, 0.5f}, kDarkSteel);
    for (float x : {-0.75f, 0.75f}) p.add(leg, {x, 0.22f, -0.05f});
    return p.done("benchFar");
}

MeshPtr wallPanelFar() {
    Parts p;
    // A slightly darker flat colour makes up for the missing shading of the near panel.
    p.add(MeshBuilder::box({4.05f, 1.1f, 0.5f}, {0.62f, 0.58f, 0.52f, 1}), {0, 0.55f, 0});
    p.add(MeshBuilder::box({4.1f, 0.12f, 0.58f}, {0.58f, 0.55f, 0.5f, 1}), {0, 1.13f, 0});
    return p.done("wallPanelFar");
}

// The table of kinds that need no foliage colour; trees go through tree() instead. It is built
// once on first use. "rock" must stay in it, because cached looks it up with at() for unknown
// kinds.
const std::map<std::string, Recipe>& recipes() {
    static const std::map<std::string, Recipe> r = {
        {"rock", {rock, nullptr}},
        {"lamp", {lamp, lampFar}},
        {"lampGlow", {lampGlow, nullptr}},
        {"pool", {pool, nullptr}},
        {"haybale", {haybale, nullptr}},
        {"car", {[] { return car(0, false); }, nullptr}},
        {"van", {[] { return car(2, true); }, nullptr}},
        {"container", {[] { return container(0); }, nullptr}},
        {"crates", {crates, cratesFar}},
        {"barrels", {barrels, barrelsFar}},
        {"pallets", {pallets, palletsFar}},
        {"silo", {silo, nullptr}},
        {"tank", {tank, nullptr}},
        {"crane", {crane, nullptr}},
        {"windmill", {windmill, nullptr}},
        {"sign", {sign, nullptr}},
        {"bench", {bench, benchFar}},
        {"bollard", {bollard, nullptr}},
        {"cone", {cone, nullptr}},
        {"barrier", {barrier, nullptr}},
        {"pole", {pole, nullptr}},
        {"billboard", {billboard, nullptr}},
        {"logpile", {logpile, nullptr}},
        {"gravelheap", {gravelheap, nullptr}},
        {"tent", {tent, nullptr}},
        {"fencePanel", {fencePanel, fencePanelFar}},
        {"hedge", {hedge, nullptr}},
        {"wallPanel", {wallPanel, wallPanelFar}},
        {"railPanel", {railPanel, nullptr}},
        {"pier", {pier, nullptr}},
        {"bay", {bay, nullptr}},
    };
    return r;
}

// Reads six hex digits as red, green and blue, without the "#": "3a6b40" gives 58, 107 and 64 out
// of 255. Text that is no hex number reads as 0, which is black.
Color parseColour(const std::string& hex) {
    unsigned v = unsigned(std::strtoul(hex.c_str(), nullptr, 16));
    return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f, 1};
}

// Painted variants ("car:3", "container:2"), trees in a foliage colour
// ("pine#3a6b40") and the rest, each made once.
MeshPtr cached(const std::string& key, bool far) {
    static std::mutex lock;
    static std::map<std::string, MeshPtr> made;
    // Held from lookup to insertion, so two threads asking for the same key cannot register two
    // meshes.
    std::lock_guard<std::mutex> guard(lock);
    // The prefix keeps the near and far meshes of one key apart in the same map.
    std::string slot = (far ? "far:" : "") + key;
    if (auto it = made.find(slot); it != made.end()) return it->second;
    // Without a mark the whole key is the kind and the argument is empty. "container:2" splits
    // into "container" and "2".
    std::size_t mark = key.find_first_of(":#");
    std::string kind = key.substr(0, mark);
    std::string arg = mark == std::string::npos ? "" : key.substr(mark + 1);
    std::function<MeshPtr()> make;
    if (kind == "car" || kind == "van") {
        // An empty or unreadable number becomes 0, the first paint.
        int paint = std::atoi(arg.c_str());
        make = [paint, kind] { return car(paint, kind == "van"); };
    } else if (kind == "container") {
        int paint = std::atoi(arg.c_str());
        make = [paint] { return container(paint); };
    } else if (PropKit::isTree(kind)) {
        Color leaf = arg.empty() ? (kind == "pine" ? kPine : kLeaf) : parseColour(arg);
        make = [kind, leaf, far] { return tree(kind, leaf, far); };
    } else {
        auto it = recipes().find(kind);
        // An unknown kind shows up as a rock instead of failing, so a misspelt name in a scenery
        // file appears as a stray stone.
        const Recipe& r = it == recipes().end() ? recipes().at("rock") : it->second;
        make = far && r.far ? r.far : r.near;
    }
    // The builder is captured by value because it can run after this function has returned. It
    // makes a mesh of its own, so the arrays are copied over into the one already handed out.
    MeshPtr m = hv::Mesh::deferred(slot, [make](hv::Mesh& out) {
        MeshPtr built = make();
        out.set(built->vertices(), built->normals(), built->colors(), built->indices(), built->uvs());
    });
    made[slot] = m;
    return m;
}

}  // namespace

MeshPtr PropKit::mesh(const std::string& kind) { return cached(kind, false); }

// The tree kinds listed here must match the far branches of tree(). The dead tree is left out
// because it has none. Other kinds are looked up in the recipes, and an unknown kind gives false.
bool PropKit::hasFar(const std::string& key) {
    std::string kind = key.substr(0, key.find_first_of(":#"));
    if (kind == "broadleaf" || kind == "pine" || kind == "poplar" || kind == "bush" || kind == "birch" ||
        kind == "palm")
        return true;
    auto it = recipes().find(kind);
    return it != recipes().end() && it->second.far;
}

MeshPtr PropKit::farMesh(const std::string& key) { return cached(key, hasFar(key)); }

// Rounds each channel to 8 bits and writes it as two hex digits, the form parseColour reads back.
// The colour 0.36, 0.6, 0.25 makes "broadleaf#5c9940". Colours that round alike share a key and so
// a mesh; alpha is dropped. Six digits and the terminator fit the buffer.
std::string PropKit::treeKey(const std::string& kind, hv::Color leaf) {
    char hex[8];
    auto byte = [](float v) { return unsigned(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    std::snprintf(hex, sizeof hex, "%02x%02x%02x", byte(leaf.r), byte(leaf.g), byte(leaf.b));
    return kind + "#" + hex;
}

// Decides whether the part after the mark is read as a leaf colour. The dead tree counts as a
// tree, though its colour has no effect on the mesh.
bool PropKit::isTree(const std::string& kind) {
    return kind == "broadleaf" || kind == "pine" || kind == "birch" || kind == "palm" || kind == "poplar" ||
           kind == "bush" || kind == "deadtree";
}

// The box for a kind, whatever its paint or colour: half sizes, then the height of its middle
// above the foot. A container's 1.22, 1.3 and 3.03 are half of 2.44, 2.59 and 6.06 m, rounded.
// Tree boxes cover the lowest 3 m of trunk and leave the crown out, and the billboard's covers its
// posts. Scale is not applied here.
PropKit::Solid PropKit::solid(const std::string& key) {
    std::string kind = key.substr(0, key.find_first_of(":#"));
    static const std::map<std::string, Solid> s = {
        {"broadleaf", {{0.3f, 1.5f, 0.3f}, 1.5f}},
        {"pine", {{0.25f, 1.5f, 0.25f}, 1.5f}},
        {"birch", {{0.2f, 1.5f, 0.2f}, 1.5f}},
        {"poplar", {{0.25f, 1.5f, 0.25f}, 1.5f}},
        {"palm", {{0.25f, 1.5f, 0.25f}, 1.5f}},
        {"deadtree", {{0.25f, 1.5f, 0.25f}, 1.5f}},
        {"rock", {{0.9f, 0.6f, 0.9f}, 0.3f}},
        {"lamp", {{0.15f, 2.8f, 0.15f}, 2.8f}},
        {"haybale", {{0.6f, 0.75f, 0.75f}, 0.75f}},
        {"car", {{0.9f, 0.75f, 2.1f}, 0.75f}},
        {"van", {{0.9f, 1.0f, 2.4f}, 1.0f}},
        {"container", {{1.22f, 1.3f, 3.03f}, 1.3f}},
        {"crates", {{1.2f, 1.1f, 0.6f}, 1.1f}},
        {"barrels", {{0.7f, 0.45f, 0.7f}, 0.45f}},
        {"pallets", {{0.6f, 0.42f, 0.55f}, 0.42f}},
        {"silo", {{3, 7, 3}, 7}},
        {"tank", {{6, 3.9f, 6}, 3.9f}},
        {"windmill", {{1.3f, 15, 1.3f}, 15}},
        {"sign", {{0.08f, 1.3f, 0.08f}, 1.3f}},
        {"bench", {{0.9f, 0.45f, 0.3f}, 0.45f}},
        {"bollard", {{0.1f, 0.45f, 0.1f}, 0.45f}},
        {"barrier", {{1, 0.55f, 0.3f}, 0.55f}},
        {"pole", {{0.16f, 4.2f, 0.16f}, 4.2f}},
        {"billboard", {{2.4f, 2.1f, 0.2f}, 2.1f}},
        {"logpile", {{1.1f, 0.6f, 2}, 0.6f}},
        {"gravelheap", {{3.5f, 1.2f, 3.5f}, 1.2f}},
        {"tent", {{1.3f, 0.8f, 1.5f}, 0.8f}},
        {"fencePanel", {{2, 0.6f, 0.08f}, 0.6f}},
        {"hedge", {{2, 0.7f, 0.55f}, 0.7f}},
        {"wallPanel", {{2, 0.56f, 0.25f}, 0.56f}},
        {"railPanel", {{2, 0.4f, 0.12f}, 0.4f}},
    };
    auto it = s.find(kind);
    // Kinds without an entry, such as bush, cone, crane, bay and pier, get a default Solid.
    return it == s.end() ? Solid{} : it->second;
}

}  // namespace scenery
