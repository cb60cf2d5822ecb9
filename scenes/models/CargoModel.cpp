/*
 * Makes the meshes of loose cargo and fits them to game objects. The public methods that take a
 * piece fetch a mesh from the matching ...Mesh() method and pass it to paint(), which adds a
 * renderer. The mesh methods build a text key from kind, size and variant, and cached() returns
 * the mesh stored under it or stores a deferred one, whose drawing code runs later. Shapes are
 * centred on the origin; drums and bottles stand along Y, while logs and pipes lie along Z.
 */
#include "scenes/models/CargoModel.h"

#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShapeBuilder.h"
#include "platform/vehicle/CargoPieces.h"
#include "scenes/models/ModelKit.h"

namespace mk = modelkit;
using hv::Color;
using hv::MeshWriter;
using hv::Vec2;
using hv::Vec3;

namespace {

constexpr Color kPine{0.78f, 0.6f, 0.38f, 1};
constexpr Color kBatten{0.56f, 0.39f, 0.22f, 1};
constexpr Color kCardboard{0.74f, 0.58f, 0.4f, 1};
constexpr Color kStrap{0.12f, 0.2f, 0.45f, 1};
constexpr Color kBark{0.33f, 0.23f, 0.15f, 1};
constexpr Color kSapwood{0.86f, 0.72f, 0.5f, 1};
constexpr Color kStake{0.2f, 0.21f, 0.23f, 1};

// The variant modulo the table's length picks the paint, so a colour can be added here without
// touching barrelMesh().
constexpr Color kDrums[] = {{0.14f, 0.3f, 0.62f, 1},
                            {0.72f, 0.14f, 0.1f, 1},
                            {0.95f, 0.7f, 0.12f, 1},
                            {0.16f, 0.46f, 0.24f, 1}};

constexpr Color kBottles[] = {{0.78f, 0.12f, 0.1f, 1},
                              {0.18f, 0.36f, 0.58f, 1},
                              {0.2f, 0.5f, 0.3f, 1},
                              {0.9f, 0.86f, 0.8f, 1}};
constexpr Color kBottleSteel{0.62f, 0.63f, 0.65f, 1};

// Red oxide primer, galvanised and black-coated steel.
constexpr Color kPipes[] = {{0.55f, 0.22f, 0.14f, 1}, {0.66f, 0.68f, 0.7f, 1}, {0.16f, 0.17f, 0.18f, 1}};

// If the key is already known, the drawing function passed in is dropped, so the key must tell
// apart whatever changes the drawing. The map is static and holds shared pointers, so a mesh stays
// alive until the program ends, even when no piece uses it.
std::shared_ptr<hv::Mesh> cached(const std::string& key, std::function<void(MeshWriter&)> draw) {
    static std::map<std::string, std::shared_ptr<hv::Mesh>> meshes;
    auto& m = meshes[key];
    if (!m) m = mk::deferred(key, std::move(draw));
    return m;
}

// Sizes are written to the millimetre, so two that round alike share one mesh. A crate of 1.2 x 1
// x 0.8 gives "crate 1.200 1.000 0.800 #0". Round shapes pass radius and length and leave the
// third number at 0.
std::string sizeKey(const char* kind, Vec3 s, int variant) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%s %.3f %.3f %.3f #%d", kind, double(s.x), double(s.y), double(s.z),
                  variant);
    return buf;
}

// The mesh is shared between pieces, but each call makes a new material, named after the piece. It
// also adds a renderer, so call it once for a piece.
void paint(hv::GameObject& piece, std::shared_ptr<hv::Mesh> mesh) {
    piece.addComponent<hv::MeshRenderer>(std::move(mesh), std::make_shared<hv::Material>(piece.name()));
}

// A wooden crate: boards on every face, battens along its edges and across
// its sides.
void woodenCrate(MeshWriter& w, Vec3 s) {
    const float t = 0.07f;  // battens' thickness
    // The core is 2 cm smaller than the crate in each direction, so the boards lie 1 cm behind the
    // battens, which reach the full size.
    mk::box(w, {}, s - Vec3{0.02f, 0.02f, 0.02f}, kPine);
    Vec3 h = s * 0.5f;
    // Board joints across each side face.
    for (float y = -h.y + s.y / 4; y < h.y - 0.01f; y += s.y / 4) {
        // For a crate 1 m high the joints fall at -0.25, 0 and 0.25, which makes four boards. The
        // loop stops 1 cm below the top so that rounding cannot add a joint at the very edge.
        for (float side : {-1.f, 1.f}) {
            mk::sidePanel(w, side * (h.x - 0.01f), side, -h.z + t, h.z - t, y - 0.006f, y + 0.006f,
                          mk::shade(kPine, 0.7f));
            mk::endPanel(w, side * (h.z - 0.01f), side, -h.x + t, h.x - t, y - 0.006f, y + 0.006f,
                         mk::shade(kPine, 0.7f));
        }
    }
    // Edge battens.
    for (float a : {-1.f, 1.f})
        for (float b : {-1.f, 1.f}) {
            // The four combinations of a and b give the four edges in each direction, twelve in
            // all. The uprights take the full height; the level battens are shortened by 2 * t to
            // fit between them, so their ends do not overlap.
            mk::box(w, {a * (h.x - t / 2), 0, b * (h.z - t / 2)}, {t, s.y, t}, kBatten);
            mk::box(w, {a * (h.x - t / 2), b * (h.y - t / 2), 0}, {t, t, s.z - 2 * t}, kBatten);
            mk::box(w, {0, a * (h.y - t / 2), b * (h.z - t / 2)}, {s.x - 2 * t, t, t}, kBatten);
        }
    // A stencilled arrow on two sides: this way up.
    for (float side : {-1.f, 1.f}) {
        // 2 mm outside the battens' faces. The arrow has a fixed size and reaches up to y = 0.3,
        // so it needs a crate at least 0.6 m high.
        float z = side * (h.z + 0.002f);
        mk::panel(w, {-0.06f, -0.1f, z}, {0.06f, -0.1f, z}, {0.06f, 0.12f, z}, {-0.06f, 0.12f, z},
                  {0, 0, side}, Color{0.2f, 0.15f, 0.1f, 1});
        w.setColor({0.2f, 0.15f, 0.1f, 1});
        w.flatTriangle({-0.16f, 0.12f, z}, {0.16f, 0.12f, z}, {0, 0.3f, z}, {0, 0, side});
    }
}

// A pallet of cardboard boxes under two straps.
void palletLoad(MeshWriter& w, Vec3 s, int variant) {
    Vec3 h = s * 0.5f;
    // The height of the pallet: runners of 0.1 with boards of 0.04 on top. The cardboard boxes
    // start at this level and share what is left of the height.
    const float ph = 0.14f;
    // The pallet: three runners under a deck of boards.
    for (float x : {-h.x + 0.06f, 0.f, h.x - 0.06f})
        mk::box(w, {x, -h.y + 0.05f, 0}, {0.1f, 0.1f, s.z}, kBatten);
    for (int i = 0; i < 5; ++i) {
        // Spreads the five boards evenly, the outer two centred 6 cm from the ends. With a depth
        // of 1 m they lie at -0.44, -0.22, 0, 0.22 and 0.44.
        float z = -h.z + 0.06f + (s.z - 0.12f) * float(i) / 4.f;
        mk::box(w, {0, -h.y + 0.12f, z}, {s.x, 0.04f, 0.11f}, kPine);
    }
    // Boxes, two by two by two, each a little different.
    const float by = s.y - ph, bh = by / 2;
    for (int k = 0; k < 8; ++k) {
        // The three bits of k are the box's column, layer and row: k = 5 is binary 101, so the
        // right-hand column, the lower layer and the front row.
        int ix = k & 1, iy = (k >> 1) & 1, iz = (k >> 2) & 1;
        Vec3 c{(ix ? 0.25f : -0.25f) * s.x, -h.y + ph + bh * (float(iy) + 0.5f), (iz ? 0.25f : -0.25f) * s.z};
        // Gives one of four tones from 0.9 to 1. With variant 1, box 0 has remainder 3 and tone 1,
        // and box 1 has remainder 2 and tone 0.967. The pattern repeats after four variants, which
        // is why crateMesh() puts variant % 4 in the key.
        float tone = 0.9f + 0.1f * float((k * 7 + variant * 3) % 4) / 3.f;
        // The 15 mm taken off each side leaves gaps between the boxes. A box top therefore lies
        // 7.5 mm below its share of the height, and the tape, at 4 mm below, stays clear above the
        // cardboard.
        mk::box(w, c, {s.x * 0.5f - 0.015f, bh - 0.015f, s.z * 0.5f - 0.015f}, mk::shade(kCardboard, tone),
                0.012f);
        // Packing tape along the top of the upper ones.
        if (iy == 1)
            mk::panel(w, {c.x - 0.04f, c.y + bh * 0.5f - 0.004f, c.z - s.z * 0.25f + 0.01f},
                      {c.x + 0.04f, c.y + bh * 0.5f - 0.004f, c.z - s.z * 0.25f + 0.01f},
                      {c.x + 0.04f, c.y + bh * 0.5f - 0.004f, c.z + s.z * 0.25f - 0.01f},
                      {c.x - 0.04f, c.y + bh * 0.5f - 0.004f, c.z + s.z * 0.25f - 0.01f}, Vec3::up(),
                      Color{0.85f, 0.78f, 0.6f, 1});
    }
    // Straps over the top and down the sides.
    for (float z : {-0.22f * s.z, 0.22f * s.z}) {
        // The strap's upper face is 1 mm above the load's full height, so it covers the packing
        // tape where they cross. The side pieces run from the pallet's deck to the top.
        mk::box(w, {0, h.y - 0.005f, z}, {s.x + 0.01f, 0.012f, 0.06f}, kStrap);
        for (float side : {-1.f, 1.f})
            mk::box(w, {side * (h.x + 0.0f), -h.y + ph + by * 0.5f, z}, {0.012f, by, 0.06f}, kStrap);
    }
}

}  // namespace

std::shared_ptr<hv::Mesh> CargoModel::crateMesh(Vec3 size, int variant) {
    // Odd variants are pallets and even ones crates. The crate's drawing ignores the variant, so
    // its key has 0 and all even variants share a mesh for each size.
    bool pallet = variant % 2 == 1;
    return cached(sizeKey(pallet ? "pallet" : "crate", size, pallet ? variant % 4 : 0),
                  [size, pallet, variant](MeshWriter& w) {
                      if (pallet)
                          palletLoad(w, size, variant);
                      else
                          woodenCrate(w, size);
                  });
}

std::shared_ptr<hv::Mesh> CargoModel::barrelMesh(float r, float h, int variant) {
    // The same remainder goes into the key, so each colour has its own mesh. The variant is
    // expected to be zero or more.
    const Color paint = kDrums[std::size_t(variant) % std::size(kDrums)];
    return cached(sizeKey("drum", {r, h, 0}, variant % int(std::size(kDrums))), [r, h, paint](MeshWriter& w) {
        // The profile lists (radius, height) pairs from the centre of the bottom, up the wall and
        // back to the centre of the lid, which lies 15 mm below the rim. The lathe turns it about
        // Y.
        const float b = -h / 2, t = h / 2;
        // Rims at both ends, two rolling hoops between them.
        std::vector<Vec2> profile = {{0, b},
                                     {r * 0.9f, b},
                                     {r, b + 0.02f},
                                     {r * 0.965f, b + 0.05f},
                                     {r * 0.965f, b + h / 3 - 0.025f},
                                     {r, b + h / 3},
                                     {r * 0.965f, b + h / 3 + 0.025f},
                                     {r * 0.965f, t - h / 3 - 0.025f},
                                     {r, t - h / 3},
                                     {r * 0.965f, t - h / 3 + 0.025f},
                                     {r * 0.965f, t - 0.05f},
                                     {r, t - 0.02f},
                                     {r * 0.9f, t},
                                     {r * 0.9f, t - 0.015f},
                                     {0, t - 0.015f}};
        auto drum = hv::ShapeBuilder::lathe(profile, 18, paint, 50);
        // Rims and hoops in bare steel, lid a shade darker.
        std::vector<Color> colours = drum->colors();
        const auto& v = drum->vertices();
        for (std::size_t i = 0; i < v.size(); ++i) {
            float radial = std::sqrt(v[i].x * v[i].x + v[i].z * v[i].z);
            // The limit lies between the wall at 0.965 r and the rims and hoops at r, so it picks
            // out just the raised parts. Changing these radii in the profile means changing the
            // limit too.
            if (radial > r * 0.985f) colours[i] = {0.62f, 0.63f, 0.65f, 1};
            if (v[i].y > t - 0.02f && radial < r * 0.88f) colours[i] = mk::shade(paint, 0.8f);
        }
        // Puts the shape back with new colours; vertices, normals and indices stay as they were.
        // It comes after the loop because v refers to the drum's own vertices.
        drum->set(drum->vertices(), drum->normals(), std::move(colours), drum->indices());
        w.append(*drum);
        // Two bungs in the lid.
        mk::tube(w, {r * 0.55f, t - 0.005f, 0}, 0.045f, 0.03f, 1, {0.55f, 0.56f, 0.58f, 1}, 8);
        mk::tube(w, {-r * 0.6f, t - 0.005f, r * 0.2f}, 0.03f, 0.03f, 1, {0.55f, 0.56f, 0.58f, 1}, 8);
        // A hazard label on the side.
        const float z = r * 0.97f;
        // A flat label at 0.97 r, just outside the wall at 0.965 r and inside the hoops' radius.
        mk::panel(w, {-0.09f, -0.05f, z}, {0.09f, -0.05f, z}, {0.09f, 0.13f, z}, {-0.09f, 0.13f, z},
                  {0, 0, 1}, Color{0.95f, 0.93f, 0.85f, 1});
    });
}

std::shared_ptr<hv::Mesh> CargoModel::bottleMesh(float r, float h, int variant) {
    // One number serves both the colour and the key, so they cannot disagree. The variant must not
    // be negative: the remainder would be negative too, and as an unsigned index it would point
    // far outside the table.
    const int paintNo = variant % int(std::size(kBottles));
    const Color paint = kBottles[std::size_t(paintNo)];
    return cached(sizeKey("bottle", {r, h, 0}, paintNo), [r, h, paint](MeshWriter& w) {
        auto bottle = hv::ShapeBuilder::lathe(hv::CargoPieces::bottleOutline(r, h),
                                              hv::CargoPieces::kBottleSides, paint, 50);
        // Bare steel at the foot ring, the collar and the valve; a pale
        // band round the middle where the contents are named.
        const Color band =
            paint.r + paint.g + paint.b > 2.f ? Color{0.3f, 0.3f, 0.32f, 1} : Color{0.93f, 0.92f, 0.86f, 1};
        std::vector<Color> colours = bottle->colors();
        const auto& v = bottle->vertices();
        for (std::size_t i = 0; i < v.size(); ++i) {
            // Distance from the bottle's axis; together with the height it tells which part of the
            // bottle a vertex belongs to.
            float radial = std::hypot(v[i].x, v[i].z);
            // The collar and the valve are all that stands inside the dome.
            if (v[i].y < -h / 2 + 0.05f || (v[i].y > 0 && radial < r * 0.45f)) colours[i] = kBottleSteel;
            // Covers heights from -0.01 h to 0.11 h at the full radius. Colours sit on vertices,
            // so the band needs points of the outline in that range. It is dark on the palest
            // paint, whose channels add up to 2.56, and pale on the other three, which stay below
            // 2.
            if (std::fabs(v[i].y - 0.05f * h) < 0.06f * h && radial > r * 0.99f) colours[i] = band;
        }
        bottle->set(bottle->vertices(), bottle->normals(), std::move(colours), bottle->indices());
        w.append(*bottle);
    });
}

std::shared_ptr<hv::Mesh> CargoModel::logMesh(float r, float length, int variant) {
    return cached(sizeKey("log", {r, length, 0}, variant % 3), [r, length, variant](MeshWriter& w) {
        const int segs = 11;
        const float hz = length / 2;
        // A point on a circle about the Z axis. The bark and the cut ends share it and the same
        // eleven angles, so their edges meet without gaps.
        auto at = [&](float radius, float a, float z) {
            return Vec3{radius * std::cos(a), radius * std::sin(a), z};
        };
        // Bark in ridges, a little rough along its length.
        for (int s = 0; s < segs; ++s) {
            float a0 = 2 * hv::kPi * float(s) / float(segs), a1 = 2 * hv::kPi * float(s + 1) / float(segs);
            // The middle angle of the strip gives one normal for the whole flat face.
            float am = (a0 + a1) / 2;
            for (int k = 0; k < 3; ++k) {
                float z0 = -hz + length * float(k) / 3, z1 = -hz + length * float(k + 1) / 3;
                float tone = 0.8f + 0.25f * float((s * 5 + k * 3 + variant) % 5) / 4.f;
                w.setColor(mk::shade(kBark, tone));
                w.flatQuad(at(r, a0, z0), at(r, a1, z0), at(r, a1, z1), at(r, a0, z1),
                           {std::cos(am), std::sin(am), 0});
            }
        }
        // The cut ends: bark, sapwood, then year rings to the heart.
        for (float side : {-1.f, 1.f}) {
            float z = side * hz;
            // Outer radii of the rings as shares of r, falling towards the heart. The first ring,
            // from 1 to 0.9, is bark; the rest alternate between two shades of sapwood.
            const float rings[] = {1.f, 0.9f, 0.7f, 0.5f, 0.3f, 0.12f};
            for (std::size_t k = 0; k + 1 <= std::size(rings); ++k) {
                float r1 = r * rings[k], r0 = k + 1 < std::size(rings) ? r * rings[k + 1] : 0.f;
                Color c = k == 0 ? mk::shade(kBark, 0.9f) : mk::shade(kSapwood, (k % 2) ? 1.f : 0.86f);
                for (int s = 0; s < segs; ++s) {
                    float a0 = 2 * hv::kPi * float(s) / float(segs),
                          a1 = 2 * hv::kPi * float(s + 1) / float(segs);
                    w.setColor(c);
                    // The innermost ring has no inner radius, so it is closed with triangles to
                    // the centre; a quad there would have two corners in one point.
                    if (r0 <= 0)
                        w.flatTriangle({0, 0, z}, at(r1, a0, z), at(r1, a1, z), {0, 0, side});
                    else
                        w.flatQuad(at(r0, a0, z), at(r1, a0, z), at(r1, a1, z), at(r0, a1, z), {0, 0, side});
                }
            }
        }
    });
}

std::shared_ptr<hv::Mesh> CargoModel::bunkMesh(Vec3 size, float stakeHeight) {
    // The stake height takes the variant's place in the key, in whole millimetres: 0.85 becomes
    // 850. Rounding matters, because a product just under 850 would be cut to 849. Without it,
    // bunks that differ in their stakes alone would share a mesh.
    return cached(sizeKey("bunk", size, int(std::lround(stakeHeight * 1000))), [=](MeshWriter& w) {
        mk::box(w, {}, size, kBatten, 0.01f);
        for (float side : {-1.f, 1.f})
            mk::box(w, hv::CargoPieces::stakeAt(size, stakeHeight, side),
                    hv::CargoPieces::stakeSize(size, stakeHeight), kStake, 0.008f);
    });
}

std::shared_ptr<hv::Mesh> CargoModel::pipeMesh(float r, float length, int variant) {
    const int paintNo = variant % int(std::size(kPipes));
    const Color paint = kPipes[std::size_t(paintNo)];
    return cached(sizeKey("pipe", {r, length, 0}, paintNo), [r, length, paint](MeshWriter& w) {
        const float h = length / 2, bore = r * kBore;
        // The outline runs along one end, the outer wall, the other end and back through the bore.
        // Repeating the first point closes it; without that the pipe would have no inner wall.
        auto pipe =
            hv::ShapeBuilder::lathe({{bore, -h}, {r, -h}, {r, h}, {bore, h}, {bore, -h}}, 20, paint, 50);
        // Bright cut ends; the bore darker, as the daylight hardly gets in.
        std::vector<Color> colours = pipe->colors();
        const auto& v = pipe->vertices();
        const auto& n = pipe->normals();
        for (std::size_t i = 0; i < v.size(); ++i) {
            // While the pipe still stands along Y, a normal pointing mostly up or down marks a cut
            // end. The bore is then found by its radius, with a small allowance for rounding in
            // the square root.
            if (std::fabs(n[i].y) > 0.9f)
                colours[i] = {0.7f, 0.7f, 0.72f, 1};
            else if (std::hypot(v[i].x, v[i].z) < bore + 1e-4f)
                colours[i] = mk::shade(paint, 0.45f);
        }
        pipe->set(pipe->vertices(), pipe->normals(), std::move(colours), pipe->indices());
        // Turned about +Y, laid along the truck.
        w.append(*pipe, {}, hv::Quat::euler(90, 0, 0));
    });
}

// The size and variant must be the ones meant for this piece from the start: a later call would
// add a second renderer instead of replacing the mesh.
void CargoModel::crate(hv::GameObject& piece, Vec3 size, int variant) {
    paint(piece, crateMesh(size, variant));
}

void CargoModel::barrel(hv::GameObject& piece, float radius, float height, int variant) {
    paint(piece, barrelMesh(radius, height, variant));
}

void CargoModel::bottle(hv::GameObject& piece, float radius, float height, int variant) {
    paint(piece, bottleMesh(radius, height, variant));
}

void CargoModel::log(hv::GameObject& piece, float radius, float length, int variant) {
    paint(piece, logMesh(radius, length, variant));
}

void CargoModel::pipe(hv::GameObject& piece, float radius, float length, int variant) {
    paint(piece, pipeMesh(radius, length, variant));
}

// The bunk's size leaves out the stakes, which are drawn in addition, one at each side, where
// CargoPieces places them.
void CargoModel::bunk(hv::GameObject& piece, Vec3 size, float stakeHeight) {
    paint(piece, bunkMesh(size, stakeHeight));
}
