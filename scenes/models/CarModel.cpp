/*
 * Draws low-detail cars from side profiles and a table of dimensions, and hands them out as shared
 * meshes. body() and lamps() find a slot in a static cache and, if it is empty, fill it with a
 * deferred mesh whose callback runs drawBody() or drawLamps() later. These take the outline from
 * shapeOf() and the measurements from layout(), so the two must agree: a profile has to end at
 * plus and minus half the layout's length, where the bumpers, plates and lamps are placed.
 */
#include "scenes/models/CarModel.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/ShapeBuilder.h"
#include "platform/vehicle/VehicleLights.h"
#include "scenes/models/ModelKit.h"

namespace mk = modelkit;
using hv::Color;
using hv::MeshWriter;
using hv::Vec2;
using hv::Vec3;
using Lens = hv::VehicleLights::Lens;

namespace {

constexpr Color kCarTrim{0.1f, 0.1f, 0.11f, 1};
constexpr Color kPlate{0.92f, 0.92f, 0.88f, 1};

// Indexed by the wrapped paint number for hatchbacks and saloons; vans go through kVanPaints
// first, whose entries are indices into this table.
constexpr Color kPaintColours[CarModel::kPaints] = {
    {0.78f, 0.1f, 0.1f, 1},   {0.12f, 0.3f, 0.66f, 1},  {0.92f, 0.92f, 0.9f, 1},  {0.62f, 0.64f, 0.67f, 1},
    {0.14f, 0.14f, 0.16f, 1}, {0.95f, 0.72f, 0.12f, 1}, {0.18f, 0.45f, 0.28f, 1}, {0.88f, 0.42f, 0.1f, 1},
};
// Vans come mostly in fleet white, yellow and red.
constexpr int kVanPaints[CarModel::kPaints] = {2, 5, 2, 0, 3, 2, 7, 1};

// One row for each Kind, in the order of the enum, since layout() uses the kind as the index. The
// rear axle is not stored: it lies at frontAxle - wheelbase, for the hatchback 1.2 - 2.45 = -1.25.
const CarModel::Layout kLayouts[CarModel::kKinds] = {
    {3.9f, 1.76f, 1.45f, 2.45f, 1.52f, 0.32f, 1.2f},
    {4.2f, 1.78f, 1.42f, 2.65f, 1.54f, 0.32f, 1.3f},
    {4.2f, 1.8f, 1.92f, 2.7f, 1.56f, 0.32f, 1.35f},
};

struct Shape {
    std::vector<Vec2> lower;  // side profile (z, y) below the beltline
    // For a glass cabin drawBody() reads the four points by position: foot of the windscreen,
    // front of the roof, back of the roof, foot of the rear window. For the van it uses the first
    // two, as foot and top of the windscreen.
    std::vector<Vec2> upper;  // the cabin (glass) or, for the van, the box
    float cabinWidth;
    bool glassCabin;
};

Shape shapeOf(CarModel::Kind kind) {
    switch (kind) {
        case CarModel::Kind::Hatchback:
            return {{{-1.95f, 0.3f},
                     {1.9f, 0.3f},
                     {1.95f, 0.38f},
                     {1.95f, 0.6f},
                     {1.8f, 0.76f},
                     {0.95f, 0.9f},
                     {-1.85f, 0.95f},
                     {-1.95f, 0.85f}},
                    {{1.0f, 0.88f}, {0.35f, 1.42f}, {-1.4f, 1.42f}, {-1.88f, 0.93f}},
                    1.52f,
                    true};
        // The cabin ends at z = -1.45 while the body runs on to -2.1, and the difference forms the
        // boot. The hatchback's cabin reaches -1.88 of -1.95.
        case CarModel::Kind::Saloon:
            return {{{-2.1f, 0.3f},
                     {2.05f, 0.3f},
                     {2.1f, 0.38f},
                     {2.1f, 0.58f},
                     {1.95f, 0.74f},
                     {0.9f, 0.87f},
                     {-2.0f, 0.93f},
                     {-2.1f, 0.8f}},
                    {{0.95f, 0.86f}, {0.2f, 1.4f}, {-0.95f, 1.4f}, {-1.45f, 0.92f}},
                    1.54f,
                    true};
        case CarModel::Kind::Van: break;
    }
    // The van leaves the switch by its break and is returned here, so that the function returns a
    // shape on every path.
    return {{{-2.1f, 0.3f}, {2.05f, 0.3f}, {2.1f, 0.4f}, {2.1f, 0.7f}, {1.85f, 0.95f}, {-2.1f, 0.95f}},
            {{1.9f, 0.94f}, {1.3f, 1.8f}, {1.15f, 1.92f}, {-2.05f, 1.92f}, {-2.1f, 1.87f}, {-2.1f, 0.94f}},
            1.8f,
            false};
}

// The profile is given as (z, y), but ShapeBuilder extrudes a shape drawn in x and y. The quarter
// turn about Y sends x to -z, so x is negated first and the nose ends up at +Z; the extruded depth
// becomes the car's width.
void extrude(MeshWriter& w, const std::vector<Vec2>& profile, float width, Color low, Color high) {
    std::vector<Vec2> outline;
    for (Vec2 p : profile) outline.push_back({-p.x, p.y});
    auto shape = hv::ShapeBuilder::extrude(outline, width, {1, 1, 1, 1});
    hv::MeshBuilder::verticalGradient(*shape, low, high);
    w.append(*shape, {}, hv::Quat::euler(0, 90, 0));
}

// The point of the edge a-b at height y.
float edgeAt(Vec2 a, Vec2 b, float y) { return a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y); }

void drawBody(MeshWriter& w, CarModel::Kind kind, Color paint) {
    const CarModel::Layout& l = CarModel::layout(kind);
    const Shape s = shapeOf(kind);
    const float hw = l.width * 0.5f, front = l.length * 0.5f, back = -front;
    extrude(w, s.lower, l.width, mk::shade(paint, 0.78f), paint);
    if (s.glassCabin) {
        extrude(w, s.upper, s.cabinWidth, mk::kGlassLow, mk::kGlassHigh);
        // Roof and pillars in the paint.
        const Vec2 screenFoot = s.upper[0], roofFront = s.upper[1], roofBack = s.upper[2],
                   rearFoot = s.upper[3];
        const float roofY = roofFront.y, cw = s.cabinWidth * 0.5f;
        // The slab is 3 cm wider and 6 cm longer than the top of the glass and reaches 5 mm down
        // into it, so no gap shows along the roof's edge.
        mk::box(w, {0, roofY + 0.015f, (roofFront.x + roofBack.x) * 0.5f},
                {s.cabinWidth + 0.03f, 0.04f, roofFront.x - roofBack.x + 0.06f}, paint, 0.015f);
        for (float side : {-1.f, 1.f}) {
            // 4 mm outside the glass, because surfaces in the same plane would flicker through
            // each other.
            float x = side * (cw + 0.004f);
            auto strip = [&](float zLow0, float zLow1, float zHigh1, float zHigh0, float y0, float y1) {
                mk::panel(w, {x, y0, zLow0}, {x, y0, zLow1}, {x, y1, zHigh1}, {x, y1, zHigh0}, {side, 0, 0},
                          paint);
            };
            float y0 = screenFoot.y + 0.02f, y1 = roofY - 0.01f;
            // The pillars follow the slope of the glass, so their ends are found on its edges. For
            // the hatchback y0 is 0.9 and y1 is 1.41, which puts the front pillar at z = 0.976
            // below and 0.362 above. edgeAt() divides by the edge's height, so it must not be
            // given a level edge.
            float aLow = edgeAt(screenFoot, roofFront, y0), aHigh = edgeAt(screenFoot, roofFront, y1);
            strip(aLow - 0.12f, aLow + 0.01f, aHigh + 0.01f, aHigh - 0.1f, y0, y1);
            float cLow = edgeAt(rearFoot, roofBack, y0), cHigh = edgeAt(rearFoot, roofBack, y1);
            strip(cLow - 0.01f, cLow + 0.22f, cHigh + 0.18f, cHigh - 0.01f, y0, y1);
            // The middle pillar stands upright, 10 cm behind the midpoint between the feet of the
            // other two.
            float b = (aLow + cLow) * 0.5f - 0.1f;
            strip(b - 0.05f, b + 0.05f, b + 0.05f, b - 0.05f, y0, y1);
        }
    } else {
        extrude(w, s.upper, l.width, mk::shade(paint, 0.9f), paint);
        // The cab's windscreen and side windows, the load door's seams.
        const Vec2 foot = s.upper[0], top = s.upper[1];
        Vec3 up{0, top.y - foot.y, top.x - foot.x};
        // The normal of the sloping windscreen, at right angles to both its slope and the car's
        // width. The test that follows turns it forward should the cross product point back.
        Vec3 out = Vec3::cross({1, 0, 0}, up.normalized()).normalized();
        if (out.z < 0) out = -out;
        // Maps t, from 0 at the windscreen's foot to 1 at its top, to a point 6 mm in front of the
        // sheet, so the glass follows the slope without lying in the paint's plane.
        auto on = [&](float t, float x) {
            return Vec3{x, foot.y + (top.y - foot.y) * t, foot.x + (top.x - foot.x) * t} + out * 0.006f;
        };
        float gx = hw - 0.12f;
        w.setColor(mk::kGlassLow);
        w.flatQuad(on(0.1f, -gx), on(0.1f, gx), on(0.92f, gx), on(0.92f, -gx), out);
        for (float side : {-1.f, 1.f}) {
            mk::sidePanel(w, side * hw, side, 0.45f, edgeAt(foot, top, 1.1f) - 0.1f, 1.1f, 1.7f,
                          mk::kGlassLow);
            mk::sidePanel(w, side * hw, side, -0.7f, -0.68f, 0.35f, 1.8f, mk::shade(paint, 0.6f));
        }
        mk::endPanel(w, back, -1, -0.01f, 0.01f, 0.35f, 1.85f, mk::shade(paint, 0.6f));
        mk::endPanel(w, back, -1, -hw + 0.15f, -0.05f, 1.3f, 1.75f, mk::kGlassLow);
        mk::endPanel(w, back, -1, 0.05f, hw - 0.15f, 1.3f, 1.75f, mk::kGlassLow);
    }
    // Bumpers, sills, grille, plates and the wheel arches.
    mk::box(w, {0, 0.42f, front - 0.06f}, {l.width + 0.02f, 0.22f, 0.16f}, kCarTrim, 0.04f);
    mk::box(w, {0, 0.42f, back + 0.06f}, {l.width + 0.02f, 0.22f, 0.16f}, kCarTrim, 0.04f);
    for (float side : {-1.f, 1.f})
        mk::sidePanel(w, side * hw, side, back + 0.3f, front - 0.3f, 0.3f, 0.4f, kCarTrim);
    mk::endPanel(w, front, 1, -0.36f, 0.36f, 0.52f, 0.66f, kCarTrim);
    // The bumper's face stands at front - 0.06 + 0.08 = front + 0.02. The plate goes to that
    // depth, since at the body's own end it would be hidden inside the bumper.
    mk::endPanel(w, front + 0.02f, 1, -0.2f, 0.2f, 0.34f, 0.46f, kPlate);
    mk::endPanel(w, back - 0.02f, -1, -0.2f, 0.2f, 0.36f, 0.48f, kPlate);
    for (float z : {l.frontAxle, l.frontAxle - l.wheelbase})
        for (float side : {-1.f, 1.f}) {
            float r = l.wheelRadius + 0.06f, x = side * (hw + 0.002f);
            w.setColor(kCarTrim);
            // A half octagon over the wheel.
            for (int k = 0; k < 4; ++k) {
                // The four steps cover 0 to 180 degrees in pieces of 45. Each piece is filled from
                // the arc down to 3 cm below the wheel's centre, so the arch is a solid dark patch
                // behind the wheel and no hole is cut in the body.
                float a0 = hv::kPi * float(k) / 4.f, a1 = hv::kPi * float(k + 1) / 4.f;
                Vec3 c{x, l.wheelRadius, z};
                w.flatQuad(c + Vec3{0, 0, r * std::cos(a0)} * 1.f + Vec3{0, r * std::sin(a0), 0},
                           c + Vec3{0, r * std::sin(a1), r * std::cos(a1)},
                           c + Vec3{0, -0.03f, r * std::cos(a1)}, c + Vec3{0, -0.03f, r * std::cos(a0)},
                           {side, 0, 0});
            }
        }
    // Mirrors on the doors.
    const float my = s.glassCabin ? s.upper[0].y + 0.08f : 1.15f;
    // A glass cabin's mirrors are placed from the foot of its windscreen, for the hatchback at z =
    // 1.0 - 0.15 = 0.85; the van's are fixed numbers and must be moved by hand if its profile
    // changes.
    const float mz = s.glassCabin ? s.upper[0].x - 0.15f : 1.55f;
    for (float side : {-1.f, 1.f})
        mk::box(w, {side * (hw + 0.08f), my, mz}, {0.14f, 0.1f, 0.08f}, paint, 0.02f);
}

// All four corners get the same palette coordinate, so a lens has one even colour, and the white
// vertex colour leaves that colour untinted. facing is 1 for the front and -1 for the rear; it
// sets the normal and moves the lens 12 mm out of the body.
void lens(MeshWriter& w, Lens kind, Vec3 c, Vec2 size, float facing) {
    Vec2 uv = hv::VehicleLights::lensUv(kind);
    float z = c.z + facing * 0.012f;
    w.setColor({1, 1, 1, 1});
    w.flatQuad({c.x - size.x / 2, c.y - size.y / 2, z}, {c.x + size.x / 2, c.y - size.y / 2, z},
               {c.x + size.x / 2, c.y + size.y / 2, z}, {c.x - size.x / 2, c.y + size.y / 2, z},
               {0, 0, facing}, {uv, uv, uv, uv});
}

void drawLamps(MeshWriter& w, CarModel::Kind kind) {
    const CarModel::Layout& l = CarModel::layout(kind);
    const float hw = l.width * 0.5f, front = l.length * 0.5f;
    const float tailY = kind == CarModel::Kind::Van ? 0.95f : 0.8f;
    for (float side : {-1.f, 1.f}) {
        lens(w, Lens::Head, {side * (hw - 0.24f), 0.68f, front}, {0.34f, 0.12f}, 1);
        // Set 1 cm further back than the headlamp because the two overlap: on the hatchback the
        // headlamp ends at x = 0.81 and the indicator begins at 0.79.
        lens(w, Lens::Indicator, {side * (hw - 0.05f), 0.68f, front - 0.01f}, {0.08f, 0.1f}, 1);
        lens(w, Lens::Tail, {side * (hw - 0.2f), tailY, -front}, {0.3f, 0.14f}, -1);
        lens(w, Lens::Reverse, {side * (hw - 0.42f), tailY, -front}, {0.1f, 0.1f}, -1);
    }
}

}  // namespace

const CarModel::Layout& CarModel::layout(Kind kind) { return kLayouts[int(kind)]; }

std::shared_ptr<hv::Mesh> CarModel::body(Kind kind, int paint) {
    static std::array<std::array<std::shared_ptr<hv::Mesh>, kPaints>, kKinds> meshes;
    // C++ keeps the sign of the remainder, hence the second step: -1 gives -1, then 7, and 10
    // gives 2.
    int p = ((paint % kPaints) + kPaints) % kPaints;
    auto& m = meshes[std::size_t(kind)][std::size_t(p)];
    if (!m) {
        Color c = kPaintColours[kind == Kind::Van ? kVanPaints[p] : p];
        // The kind and the colour are captured by value because the callback runs after this
        // function has returned.
        m = mk::deferred("car " + std::to_string(int(kind)) + "/" + std::to_string(p),
                         [kind, c](MeshWriter& w) { drawBody(w, kind, c); });
    }
    return m;
}

std::shared_ptr<hv::Mesh> CarModel::lamps(Kind kind) {
    // Cached by kind alone, as the lamps do not depend on the paint. Being a mesh of their own,
    // they can be drawn with another material than the body.
    static std::array<std::shared_ptr<hv::Mesh>, kKinds> meshes;
    auto& m = meshes[std::size_t(kind)];
    if (!m)
        m = mk::deferred("car lamps " + std::to_string(int(kind)),
                         [kind](MeshWriter& w) { drawLamps(w, kind); });
    return m;
}

namespace {

// Shared by the near and the far wheel, so that the size and colours stay the same when one
// replaces the other. The radius repeats the wheelRadius of kLayouts and must be changed along
// with it.
mk::WheelStyle wheelStyle() {
    mk::WheelStyle s;
    s.radius = 0.32f;
    s.width = 0.22f;
    s.rimShare = 0.66f;
    s.spokes = 5;
    s.rim = {0.78f, 0.8f, 0.83f, 1};
    s.hub = {0.45f, 0.46f, 0.48f, 1};
    return s;
}

}  // namespace

std::shared_ptr<hv::Mesh> CarModel::wheel() {
    static const auto mesh = mk::wheel("car wheel", wheelStyle());
    return mesh;
}

std::shared_ptr<hv::Mesh> CarModel::farWheel() {
    static const auto mesh = mk::farWheel("car wheel far", wheelStyle());
    return mesh;
}
