/*
 * Builds the visible truck under an existing truck object from its build data and a look. Dims
 * turns the build into positions along the truck, and both the drawing and the attached objects
 * (wheels, smoke, dust, headlights) read them, so the two agree. Drawing writes the geometry into
 * four MeshWriters, one for each material, but runs only when the first of the four deferred
 * meshes is needed. The wheels are separate instances that follow the truck's wheel colliders
 * where it has them. Several offsets are repeated between the drawing and the attached objects and
 * must be changed together.
 */
#include "scenes/models/TruckModel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Puffs.h"
#include "platform/render/ShapeBuilder.h"
#include "platform/vehicle/DrawnWheels.h"
#include "platform/vehicle/TruckBuild.h"
#include "platform/vehicle/VehicleEffects.h"
#include "platform/vehicle/VehicleLights.h"
#include "scenes/models/ModelKit.h"

namespace mk = modelkit;
using hv::Color;
using hv::MeshWriter;
using hv::Vec2;
using hv::Vec3;
using Lens = hv::VehicleLights::Lens;

namespace {

constexpr Color kChassis{0.11f, 0.11f, 0.12f, 1};
constexpr Color kRubber{0.07f, 0.07f, 0.08f, 1};
constexpr Color kSteel{0.55f, 0.57f, 0.6f, 1};
constexpr Color kChrome{0.82f, 0.84f, 0.86f, 1};
constexpr Color kWood{0.6f, 0.43f, 0.26f, 1};
constexpr Color kBoard{1, 1, 1, 1};  // the decoration surfaces: the texture alone

// Entry k belongs to truck number k + 1, the order look() relies on. The last two are
// semi-trailers.
const TruckModel::Look kLooks[4] = {
    {TruckModel::Cab::Ud,
     false,
     {0.8f, 0.12f, 0.09f, 1},
     {0.97f, 0.95f, 0.9f, 1},
     {0.3f, 0.31f, 0.34f, 1},
     {0.92f, 0.92f, 0.9f, 1}},
    {TruckModel::Cab::Euro,
     false,
     {0.1f, 0.3f, 0.68f, 1},
     {0.98f, 0.76f, 0.15f, 1},
     {0.62f, 0.64f, 0.68f, 1},
     {0.78f, 0.8f, 0.83f, 1}},
    {TruckModel::Cab::Ud,
     true,
     {0.96f, 0.6f, 0.08f, 1},
     {0.18f, 0.18f, 0.2f, 1},
     {0.4f, 0.42f, 0.45f, 1},
     {0.92f, 0.92f, 0.9f, 1}},
    {TruckModel::Cab::Euro,
     true,
     {0.13f, 0.48f, 0.27f, 1},
     {0.97f, 0.97f, 0.95f, 1},
     {0.82f, 0.83f, 0.85f, 1},
     {0.8f, 0.82f, 0.85f, 1}},
};

// Where the parts of a truck sit, from its build.
struct Dims {
    // The origin is the middle of the truck's length, so front is +L/2 and back is -L/2. Heights
    // are measured from the level the wheels stand on, since a wheel's centre is drawn at height
    // R.
    float L, W, hw, front, back;
    float R;
    float frontAxle;
    // Ordered from the front backwards: front() is the first rear axle and back() the last. With a
    // single rear axle both are the same one, so code that spans from one to the other needs no
    // special case.
    std::vector<float> rearAxles;
    float bedTop, deckBottom;
    float cabBack;  // the cab's collider ends here; the headboard fills its last 10 cm
    float cabZ0, cabZ1, cabFloor, cabTop;
    float track;
    float crownTop;   // top of the headboard
    // Left at 0 for a truck that is not a semi-trailer, so it may be read only after checking
    // semiTrailer.
    float driveAxle;  // semi-trailers: the tractor's drive axle, drawn only

    Dims(const hv::TruckBuild& b, bool semi) {
        L = b.length, W = b.width, hw = W * 0.5f, front = L * 0.5f, back = -L * 0.5f;
        R = b.wheelRadius;
        frontAxle = front - b.frontOverhang;
        rearAxles.push_back(frontAxle - b.wheelbase);
        if (b.rearAxles == 2) rearAxles.push_back(frontAxle - b.wheelbase - b.rearAxleSpacing);
        bedTop = b.bedHeight;
        deckBottom = bedTop - 0.12f;
        cabBack = front - b.cabLength;
        // The 32 cm left behind the drawn cab hold the headboard, which takes the first 10 cm from
        // cabBack, and the exhaust stack, centred 21 cm from cabBack.
        cabZ0 = cabBack + 0.32f;
        cabZ1 = front - 0.05f;
        // The floor must clear the top of the front wheel and otherwise sits just under the deck's
        // frame. With R = 0.5 and a bed at 1.3, the choice is between 1.06 and 1.18 - 0.1 = 1.08,
        // so 1.08 is taken.
        cabFloor = std::max(2 * R + 0.06f, deckBottom - 0.1f);
        cabTop = b.cabHeight;
        track = b.track;
        crownTop = bedTop + 1.85f;
        // A little under half the wheelbase behind the front axle, but at most 3.6 m: a wheelbase
        // of 7 gives 3.36, and one of 8 would give 3.84 and is held to 3.6.
        driveAxle = semi ? frontAxle - std::min(3.6f, b.wheelbase * 0.48f) : 0;
    }
};

// A quad with one colour along its a-b edge and another along c-d.
void gradientQuad(MeshWriter& w, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward, Color low, Color high) {
    // The corners may come in either turning order. If the normal they give points away from
    // `outward`, both the normal and the triangles' order are reversed, so the lit side and the
    // visible side stay the same. The indices count on the four vertices following one another
    // from `i`.
    Vec3 n = Vec3::cross(b - a, c - a).normalized();
    bool flip = Vec3::dot(n, outward) < 0;
    if (flip) n = -n;
    auto i = w.vertex(a, n, {}, low);
    w.vertex(b, n, {}, low);
    w.vertex(c, n, {}, high);
    w.vertex(d, n, {}, high);
    if (flip) {
        w.triangle(i, i + 2, i + 1);
        w.triangle(i, i + 3, i + 2);
    } else {
        w.triangle(i, i + 1, i + 2);
        w.triangle(i, i + 2, i + 3);
    }
}

// A lens: one lamp's face, painted by its column of the lamp palette.
void lens(MeshWriter& w, Lens kind, Vec3 centre, Vec2 size, Vec3 facing) {
    // All four corners get the same texture coordinate, so the whole lens shows one spot of the
    // palette. Changing that spot of the palette changes the lamp without touching its mesh.
    Vec2 uv = hv::VehicleLights::lensUv(kind);
    MeshWriter::Uv4 all{uv, uv, uv, uv};
    Vec3 f = facing.normalized();
    // A face looking almost straight up or down is nearly parallel to the up vector, and their
    // cross product would be close to zero, so the x axis stands in for it.
    Vec3 across = std::fabs(f.y) > 0.9f ? Vec3{1, 0, 0} : Vec3::cross(Vec3::up(), f).normalized();
    Vec3 up = Vec3::cross(f, across).normalized();
    // The 12 mm lift puts a lens in front of the dark panels behind the tail lamps, which endPanel
    // lifts by 6 mm.
    Vec3 c = centre + f * 0.012f;
    Vec3 a = across * (size.x * 0.5f), u = up * (size.y * 0.5f);
    w.setColor({1, 1, 1, 1});
    w.flatQuad(c - a - u, c + a - u, c + a + u, c - a + u, f, all);
}

// A side profile (z, y) pushed out to `width` across the truck.
void sideExtrusion(MeshWriter& w, const std::vector<Vec2>& profile, float width, float x, Color color,
                   float low = 0.82f) {
    // The outline is drawn in x and y and pushed out along z, then turned 90 degrees about y so
    // that its depth lies across the truck. That turn sends x to -z, hence the minus sign here: a
    // profile point at z = 3 is stored as -3 and comes back to 3.
    std::vector<Vec2> outline;
    for (Vec2 p : profile) outline.push_back({-p.x, p.y});
    auto shape = hv::ShapeBuilder::extrude(outline, width, color);
    hv::MeshBuilder::verticalGradient(*shape, {low, low, low, 1}, {1, 1, 1, 1});
    w.append(*shape, {x, 0, 0}, hv::Quat::euler(0, 90, 0));
}

// Draws one truck into its four writers. The parts append to the writers and do not clear them, so
// draw() is to be run once on each object. The build is used only to work out the Dims and is not
// kept, while the look is copied.
class Drawing {
public:
    Drawing(const hv::TruckBuild& b, const TruckModel::Look& chosen)
        : d(b, chosen.semiTrailer), look(chosen) {}

    void draw() {
        cab();
        chassis();
        deck();
        headboard();
        tail();
        skirts();
        if (look.semiTrailer) trailerGear();
    }

    Dims d;
    TruckModel::Look look;
    // One writer for each material: paint, lamp palette, banner and poetry. A quad put into the
    // wrong writer would be shown with that writer's texture.
    MeshWriter body, lamps, banner, poetry;

private:
    bool euro() const { return look.cab == TruckModel::Cab::Euro; }

    // The cab's side profile: floor, front, screen raked back, roof, back.
    void cab() {
        const float zF = d.cabZ1, zB = d.cabZ0, yF = d.cabFloor, yT = d.cabTop;
        const float rake = euro() ? 0.32f : 0.1f;
        // The height where the upright front ends and the raked screen begins. With a floor at 1.1
        // and a roof at 3.1, the Euro cab gets 1.1 + 2 * 0.36 = 1.82 and the other 1.94.
        const float yW = yF + (yT - yF) * (euro() ? 0.36f : 0.42f);
        std::vector<Vec2> profile = {{zB, yF},         {zF - 0.06f, yF},        {zF, yF + 0.06f},
                                     {zF, yW},         {zF - rake, yT - 0.09f}, {zF - rake - 0.1f, yT},
                                     {zB + 0.08f, yT}, {zB, yT - 0.08f}};
        const float cabW = d.W - 0.02f, cx = cabW * 0.5f;
        sideExtrusion(body, profile, cabW, 0, look.paint);

        // The screen, on the raked face, lighter at its top where it mirrors the sky.
        Vec3 s0{0, yW, zF}, s1{0, yT - 0.09f, zF - rake};
        Vec3 faceUp = (s1 - s0).normalized();
        Vec3 out = Vec3::cross({1, 0, 0}, faceUp).normalized();
        if (out.z < 0) out = -out;
        // Maps t along the screen's slope (0 at its foot, 1 at its top) and x across the cab to a
        // point 8 mm off the raked face. The glass and the wipers go through it, so both keep to
        // the slope when the rake changes.
        auto onScreen = [&](float t, float x) { return s0 + (s1 - s0) * t + Vec3{x, 0, 0} + out * 0.008f; };
        float gx = cx - 0.12f;
        gradientQuad(body, onScreen(0.1f, -gx), onScreen(0.1f, gx), onScreen(0.93f, gx), onScreen(0.93f, -gx),
                     out, mk::kGlassLow, mk::kGlassHigh);
        // Wipers resting at its foot.
        for (float x : {-0.35f, 0.35f})
            mk::box(body, onScreen(0.12f, x) + out * 0.01f, {0.7f, 0.025f, 0.02f}, kChassis);

        // Side windows, the door seam and handle, and the stripe, on both sides.
        const float yB = yW + 0.04f, yTop = yT - 0.15f;
        // The side window's front edge leans with the screen and stays 14 cm behind it: zF - 0.14
        // at the screen's foot, zF - rake - 0.14 at its top.
        auto pillar = [&](float y) { return zF - rake * (y - yW) / (yT - 0.09f - yW) - 0.14f; };
        // The door is 1.15 m long, or 68 percent of a short cab: a cab 1.5 m deep gets 1.02 m.
        const float doorBack = zF - std::min(1.15f, (zF - zB) * 0.68f);
        for (float side : {-1.f, 1.f}) {
            // gradientQuad draws exactly where it is told, so the 6 mm lift off the cab's side is
            // added here. The sidePanel calls below add their own and are given the plain side *
            // cx.
            float x = side * (cx + 0.006f);
            gradientQuad(body, {x, yB, doorBack + 0.08f}, {x, yB, pillar(yB)}, {x, yTop, pillar(yTop)},
                         {x, yTop, doorBack + 0.08f}, {side, 0, 0}, mk::kGlassLow, mk::kGlassHigh);
            mk::sidePanel(body, side * cx, side, doorBack - 0.012f, doorBack + 0.012f, yF + 0.04f,
                          yTop + 0.05f, mk::shade(look.paint, 0.55f));
            mk::sidePanel(body, side * cx, side, doorBack + 0.12f, doorBack + 0.32f, yB - 0.2f, yB - 0.15f,
                          kChassis);
            mk::sidePanel(body, side * cx, side, zB + 0.02f, zF - 0.04f, yB - 0.36f, yB - 0.26f, look.trim);
        }
        // The same two heights as the side stripes, so that the stripe runs on round the front.
        // The grille below ends 4 cm under it.
        mk::endPanel(body, zF, 1, -cx + 0.04f, cx - 0.04f, yB - 0.36f, yB - 0.26f, look.trim);

        grille(zF, yF, yB - 0.4f);
        apronAndBumper();
        mirrors(zF, yT);
        roof(zF - rake, zB, yT);
    }

    void grille(float z, float y0, float y1) {
        const float gw = euro() ? 0.72f : 0.58f;
        mk::endPanel(body, z, 1, -gw, gw, y0 + 0.04f, y1,
                     euro() ? Color{0.07f, 0.07f, 0.08f, 1} : Color{0.16f, 0.17f, 0.19f, 1});
        if (euro()) {
            // Vertical slats and a badge.
            for (int i = 0; i < 9; ++i) {
                // Nine slats make eight steps, so i / 8 puts the first and last 8 cm inside the
                // grille's edges: with gw = 0.72 they run from -0.64 to 0.64, 0.16 apart.
                float x = -gw + 0.08f + (2 * gw - 0.16f) * float(i) / 8.f;
                mk::box(body, {x, (y0 + y1) * 0.5f + 0.02f, z + 0.02f}, {0.04f, y1 - y0 - 0.1f, 0.03f},
                        mk::shade(look.paint, 0.7f));
            }
            mk::box(body, {0, y1 - 0.08f, z + 0.04f}, {0.4f, 0.07f, 0.03f}, kChrome);
        } else {
            for (int i = 0; i < 4; ++i) {
                float y = y0 + 0.1f + (y1 - y0 - 0.16f) * float(i) / 3.f;
                mk::box(body, {0, y, z + 0.02f}, {2 * gw - 0.06f, 0.045f, 0.03f}, kChrome);
            }
            mk::box(body, {0, (y0 + y1) * 0.5f, z + 0.045f}, {0.18f, 0.12f, 0.02f}, look.trim, 0.01f);
        }
    }

    // Below the cab's floor in front of the wheels: the apron with the
    // lamps, the bumper and the steps behind the wheel.
    void apronAndBumper() {
        const float zF = d.cabZ1, hw = d.hw;
        // The apron starts 6 cm ahead of the front wheel and ends at the cab's face, which makes
        // it frontOverhang - R - 0.11 long. The overhang has to be larger than R + 0.11 for the
        // box to have a positive length: 1.4 with R = 0.5 gives 0.79.
        const float z0 = d.frontAxle + d.R + 0.06f;
        mk::box(body, {0, (0.4f + d.cabFloor) * 0.5f, (z0 + zF) * 0.5f},
                {d.W - 0.04f, d.cabFloor - 0.4f, zF - z0}, mk::shade(look.paint, 0.8f), 0.03f);
        const Color bumper = euro() ? Color{0.16f, 0.16f, 0.17f, 1} : kChrome;
        mk::box(body, {0, 0.48f, d.front - 0.1f}, {d.W, 0.28f, 0.22f}, bumper, 0.05f);
        mk::box(body, {0, 0.33f, d.front - 0.16f}, {d.W - 0.3f, 0.06f, 0.12f}, kChassis);
        // Headlamps with their indicators outboard.
        const float hy = euro() ? 0.78f : 0.5f, hx = hw - (euro() ? 0.36f : 0.34f);
        // The Euro cab carries its lamps in the apron, level with the cab's face. The other has
        // them in the bumper, whose front face is at front - 0.1 + 0.11 = front + 0.01.
        const float lensZ = euro() ? zF : d.front + 0.01f;
        for (float s : {-1.f, 1.f}) {
            mk::box(body, {s * hx, hy, lensZ - 0.02f}, {euro() ? 0.5f : 0.42f, 0.22f, 0.04f}, kChassis,
                    0.01f);
            lens(lamps, Lens::Head, {s * hx, hy, lensZ}, {euro() ? 0.44f : 0.36f, 0.16f}, {0, 0, 1});
            lens(lamps, Lens::Indicator, {s * (hw - 0.07f), hy, lensZ - 0.01f}, {0.1f, 0.14f}, {0, 0, 1});
        }
        // Steps up to the door, behind the front wheel.
        const float sz = d.frontAxle - d.R - 0.17f;
        for (float s : {-1.f, 1.f})
            for (float y : {0.5f, 0.82f})
                mk::box(body, {s * (hw - 0.15f), y, sz}, {0.3f, 0.05f, 0.26f}, kChassis);
        // The wheel's arch under the cab floor.
        for (float s : {-1.f, 1.f})
            mk::box(body, {s * (hw - 0.2f), d.cabFloor - 0.03f, d.frontAxle}, {0.42f, 0.06f, 2 * d.R + 0.2f},
                    kChassis);
    }

    void mirrors(float zF, float yT) {
        for (float s : {-1.f, 1.f}) {
            float x = s * (d.hw + 0.16f);
            mk::box(body, {s * (d.hw + 0.08f), yT - 0.42f, zF - 0.12f}, {0.2f, 0.03f, 0.03f}, kChassis);
            mk::box(body, {x, yT - 0.62f, zF - 0.1f}, {0.07f, 0.46f, 0.18f}, kChassis, 0.015f);
            // The mirror's housing is 0.18 deep around zF - 0.1, so zF - 0.19 is its rear face,
            // and the glass looks back.
            mk::endPanel(body, zF - 0.19f, -1, x - 0.025f, x + 0.025f, yT - 0.82f, yT - 0.42f,
                         mk::kGlassHigh);
        }
    }

    void roof(float zScreenTop, float zB, float yT) {
        if (euro()) {
            // A fairing rising to the back keeps the air off the load.
            std::vector<Vec2> fairing = {{zScreenTop - 0.1f, yT},
                                         {zB + 0.12f, yT + 0.42f},
                                         {zB + 0.04f, yT + 0.42f},
                                         {zB + 0.04f, yT}};
            // The fairing's foot begins at zScreenTop - 0.1, the point where the cab's profile
            // turns from the screen's slope into the flat roof, and is 22 cm narrower than the
            // truck.
            sideExtrusion(body, fairing, d.W - 0.22f, 0, look.paint, 0.95f);
            mk::box(body, {0, yT - 0.02f, zScreenTop + 0.12f}, {d.W - 0.1f, 0.05f, 0.22f}, kChassis);
        } else {
            mk::box(body, {0, yT - 0.03f, zScreenTop + 0.08f}, {d.W - 0.08f, 0.05f, 0.24f},
                    Color{0.1f, 0.12f, 0.14f, 1});
        }
        // Marker lamps along the roof's front edge.
        for (int i = -2; i <= 2; ++i)
            lens(lamps, Lens::Marker, {float(i) * 0.3f, yT + (euro() ? 0.02f : 0.03f), zScreenTop + 0.02f},
                 {0.1f, 0.05f}, {0, 0.3f, 1});
    }

    // Frame rails, tanks, the exhaust stack and the fenders over the rear wheels.
    void chassis() {
        const float railTop = d.deckBottom, railZ0 = d.back + 0.2f, railZ1 = d.front - 0.5f;
        for (float s : {-1.f, 1.f})
            mk::box(body, {s * 0.42f, railTop - 0.15f, (railZ0 + railZ1) * 0.5f},
                    {0.14f, 0.3f, railZ1 - railZ0}, kChassis);
        // The steps behind the front wheel reach back to R + 0.3 from the axle, so starting at R +
        // 0.4 leaves them clear. The tank then ends at R + 1.45, and skirts() begins its panel on
        // an ordinary truck 10 cm behind that. Moving the tank means moving that limit as well.
        const float gapFront = d.frontAxle - d.R - 0.4f;
        // Fuel tank on the right, battery box on the left.
        const float tz = gapFront - 0.55f, ty = railTop - 0.42f;
        mk::tube(body, {d.hw - 0.33f, ty, tz}, 0.27f, 1.0f, 2, Color{0.78f, 0.8f, 0.83f, 1}, 14);
        for (float dz : {-0.32f, 0.32f})
            mk::tube(body, {d.hw - 0.33f, ty, tz + dz}, 0.285f, 0.05f, 2, kChassis, 14);
        mk::tube(body, {d.hw - 0.33f, ty + 0.28f, tz + 0.3f}, 0.06f, 0.05f, 1, kChassis);
        mk::box(body, {-(d.hw - 0.28f), ty, tz}, {0.42f, 0.46f, 0.62f}, Color{0.16f, 0.17f, 0.18f, 1}, 0.03f);
        // The exhaust stack between the cab and the headboard.
        const float ex = d.hw - 0.28f, ez = d.cabBack + 0.21f, top = d.cabTop + 0.45f;
        // The stack's x and z are used again in dress() for the smoke, which starts 1 cm above the
        // cap: the cap ends at cabTop + 0.49 and the smoke stands at cabTop + 0.5.
        mk::tube(body, {ex, (0.9f + top) * 0.5f, ez}, 0.065f, top - 0.9f, 1, kChrome, 10);
        mk::box(body, {ex, d.cabTop - 0.2f, ez}, {0.18f, 0.7f, 0.17f}, Color{0.66f, 0.68f, 0.7f, 1}, 0.03f);
        mk::tube(body, {ex, top + 0.02f, ez}, 0.08f, 0.04f, 1, kChassis, 10);
        // Fenders over the rear wheels (one over a tandem), and the semi's drive axle.
        const float rz0 = d.rearAxles.back() - d.R - 0.1f, rz1 = d.rearAxles.front() + d.R + 0.1f;
        for (float s : {-1.f, 1.f}) {
            // One fender reaches from behind the last rear axle to ahead of the first. With R =
            // 0.5 a single axle gives a length of 1.2, and two axles 1.3 apart give 2.5.
            mk::box(body, {s * d.track * 0.5f, 2 * d.R + 0.1f, (rz0 + rz1) * 0.5f}, {0.46f, 0.04f, rz1 - rz0},
                    kChassis);
            if (look.semiTrailer)
                mk::box(body, {s * d.track * 0.5f, 2 * d.R + 0.08f, d.driveAxle},
                        {0.44f, 0.04f, 2 * d.R + 0.3f}, kChassis);
        }
    }

    // The flat bed: a frame in the body colour and a deck of planks.
    void deck() {
        const float z0 = d.back, z1 = d.cabBack + 0.1f;
        // The frame stops short of the deck's top, so that the planks never
        // fight it for the same depth.
        const float frameTop = d.bedTop - 0.015f;
        mk::box(body, {0, (d.deckBottom + frameTop) * 0.5f, (z0 + z1) * 0.5f},
                {d.W, frameTop - d.deckBottom, z1 - z0}, look.body, 0.02f);
        const int planks = 9;
        const float px = d.hw - 0.07f, y = d.bedTop;
        for (int i = 0; i < planks; ++i) {
            float x0 = -px + 2 * px * float(i) / float(planks),
                  x1 = -px + 2 * px * float(i + 1) / float(planks);
            Color c = mk::shade(kWood, (i % 3 == 0) ? 0.86f : (i % 3 == 1 ? 1.f : 0.93f));
            // Each plank gives up 8 mm on both edges. The 16 mm gap between neighbours shows the
            // frame 15 mm lower down, which reads as a dark joint without extra geometry.
            mk::panel(body, {x0 + 0.008f, y, z0 + 0.05f}, {x1 - 0.008f, y, z0 + 0.05f},
                      {x1 - 0.008f, y, z1 - 0.02f}, {x0 + 0.008f, y, z1 - 0.02f}, Vec3::up(), c);
        }
        // Stake pockets along the sides, marker lamps under them.
        for (float z = z0 + 0.6f; z < z1 - 0.3f; z += 1.1f)
            for (float s : {-1.f, 1.f}) {
                // Starting 1 cm inside the frame's lower edge and ending 1 cm below the deck keeps
                // the pocket on the frame's flat side.
                mk::sidePanel(body, s * d.hw, s, z - 0.05f, z + 0.05f, d.deckBottom + 0.01f, d.bedTop - 0.01f,
                              kChassis);
            }
        for (float z = z0 + 1.2f; z < z1 - 1.f; z += 2.2f)
            for (float s : {-1.f, 1.f})
                lens(lamps, Lens::Marker, {s * d.hw, d.deckBottom - 0.03f, z}, {0.1f, 0.05f}, {s, 0, 0});
    }

    // The headboard behind the cab (a semi-trailer's front wall), rising to a
    // crown over the cab's roof, with the poetry board on its back.
    void headboard() {
        // The board is 10 cm thick and centred 5 cm ahead of cabBack, so its rear face lies
        // exactly at cabBack. The rungs, the poetry board and its border are placed from that
        // face.
        const float z = d.cabBack + 0.05f, y0 = d.bedTop, y1 = d.crownTop;
        const float bw = d.W - 0.06f;
        mk::box(body, {0, (y0 + y1) * 0.5f, z}, {bw, y1 - y0, 0.1f}, look.body, 0.03f);
        mk::box(body, {0, y1 + 0.03f, z}, {bw - 0.3f, 0.06f, 0.08f}, look.paint, 0.02f);
        // Rungs across its lower part, where the load leans.
        for (float y = y0 + 0.12f; y < y0 + 0.5f; y += 0.14f)
            mk::endPanel(body, d.cabBack, -1, -bw * 0.5f + 0.08f, bw * 0.5f - 0.08f, y, y + 0.05f, kChassis);
        // The poetry board: as wide as the headboard allows, half as high.
        const float pw = bw - 0.2f, ph = std::min(pw * 0.5f, y1 - y0 - 0.7f);
        // The board hangs from the crown, and its height is capped so that it stays above the
        // rungs. On a truck 2.5 wide it is 2.24 by 1.12, since the cap is 1.85 - 0.7 = 1.15. Its
        // border then reaches down to 0.59 above the bed, while the top rung ends at 0.45.
        const float py1 = y1 - 0.1f, py0 = py1 - ph;
        // Three layers lie here 4 mm apart: the headboard's face at cabBack, the border at cabBack
        // - 0.004 (endPanel takes 6 mm off the 0.002 it is given) and the text at cabBack - 0.008.
        // Bringing them closer risks flicker between them.
        const float pz = d.cabBack - 0.008f;
        poetry.setColor(kBoard);
        poetry.flatQuad({-pw * 0.5f, py0, pz}, {pw * 0.5f, py0, pz}, {pw * 0.5f, py1, pz},
                        {-pw * 0.5f, py1, pz}, {0, 0, -1}, {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
        mk::endPanel(body, d.cabBack + 0.002f, -1, -pw * 0.5f - 0.04f, pw * 0.5f + 0.04f, py0 - 0.04f,
                     py1 + 0.04f, mk::shade(look.body, 0.5f));
    }

    // The back: the tail board with the banner and the lamp clusters, the
    // under-run bar and the mud flaps.
    void tail() {
        const float z = d.back, y1 = d.deckBottom, y0 = y1 - 0.55f;
        mk::box(body, {0, (y0 + y1) * 0.5f, z + 0.04f}, {d.W - 0.04f, y1 - y0, 0.08f}, look.body, 0.02f);
        // The banner ends 0.5 in from the truck's side and the lamp clusters begin at 0.25 + 0.21
        // = 0.46, which leaves 4 cm between them.
        const float bx = d.hw - 0.5f;
        banner.setColor(kBoard);
        banner.flatQuad({-bx, y0 + 0.04f, z - 0.008f}, {bx, y0 + 0.04f, z - 0.008f},
                        {bx, y1 - 0.04f, z - 0.008f}, {-bx, y1 - 0.04f, z - 0.008f}, {0, 0, -1},
                        {{0, 1}, {1, 1}, {1, 0}, {0, 0}});
        for (float s : {-1.f, 1.f}) {
            float cx = s * (d.hw - 0.25f);
            mk::endPanel(body, z, -1, cx - 0.21f, cx + 0.21f, y0 + 0.05f, y1 - 0.05f, kChassis);
            lens(lamps, Lens::Tail, {cx, y1 - 0.17f, z}, {0.36f, 0.2f}, {0, 0, -1});
            lens(lamps, Lens::Indicator, {cx + s * 0.1f, y0 + 0.17f, z}, {0.14f, 0.12f}, {0, 0, -1});
            lens(lamps, Lens::Reverse, {cx - s * 0.1f, y0 + 0.17f, z}, {0.14f, 0.12f}, {0, 0, -1});
        }
        mk::box(body, {0, 0.5f, z + 0.2f}, {d.W - 0.2f, 0.12f, 0.12f}, Color{0.25f, 0.25f, 0.27f, 1}, 0.02f);
        // The flaps hang 14 cm behind the tyres of the last rear axle, so on a tandem there is one
        // pair and none between the axles.
        const float fz = d.rearAxles.back() - d.R - 0.14f;
        for (float s : {-1.f, 1.f}) {
            float x = s * d.track * 0.5f;
            mk::box(body, {x, 0.5f, fz}, {0.46f, 0.66f, 0.025f}, kRubber);
            mk::endPanel(body, fz - 0.0125f, -1, x - 0.2f, x + 0.2f, 0.24f, 0.3f, look.trim);
        }
    }

    // Side skirts between the axles carry the banner, repeated so that each
    // repeat keeps the artwork's proportions; read from the outside.
    void skirts() {
        const float z0 = d.rearAxles.front() + d.R + 0.12f;
        // A semi-trailer's skirts stop behind the landing legs, which stand at driveAxle - R -
        // 0.75 with feet reaching 14 cm further back. The skirt's box ends at R + 1.07 from the
        // axle, clear of them.
        const float z1 = look.semiTrailer ? d.driveAxle - d.R - 1.1f : d.frontAxle - d.R - 1.55f;
        // A short wheelbase can leave little room between the axles or none, even a negative
        // length. Below 0.8 m the skirts are left out, so the code after this can count on a
        // positive length.
        if (z1 - z0 < 0.8f) return;
        const float y1 = d.deckBottom - 0.02f, y0 = y1 - 0.62f;
        // A repeat is twice as long as it is high, 1.24 m for a panel 0.62 high. A gap of 3.4 m
        // gives 2.74 and is rounded to 3, so that the artwork is never cut and is only slightly
        // squeezed or stretched. The banner's texture has to wrap, because u runs up to this
        // number.
        const float tiles = std::max(1.f, std::round((z1 - z0) / (2 * (y1 - y0))));
        for (float s : {-1.f, 1.f}) {
            float x = s * (d.hw - 0.04f);
            mk::box(body, {x - s * 0.02f, (y0 + y1) * 0.5f, (z0 + z1) * 0.5f},
                    {0.05f, y1 - y0 + 0.06f, z1 - z0 + 0.06f}, look.body, 0.01f);
            // The box's outer face is 5 mm outside x (its centre 20 mm in, half its thickness 25
            // mm out), so the banner lies 3 mm in front of it.
            float px = x + s * 0.008f;
            // u runs to the viewer's right: toward the back on the left side.
            float ua = s > 0 ? 0 : tiles, ub = s > 0 ? tiles : 0;
            banner.setColor(kBoard);
            banner.flatQuad({px, y0 + 0.03f, z0 + 0.03f}, {px, y0 + 0.03f, z1 - 0.03f},
                            {px, y1 - 0.03f, z1 - 0.03f}, {px, y1 - 0.03f, z0 + 0.03f}, {s, 0, 0},
                            {{ua, 1}, {ub, 1}, {ub, 0}, {ua, 0}});
        }
    }

    // A semi-trailer's landing legs, behind the tractor.
    void trailerGear() {
        // The legs stand behind the drive axle's tyres and end 14.5 cm above the ground, raised as
        // they are when the trailer is being pulled.
        const float z = d.driveAxle - d.R - 0.75f;
        for (float s : {-1.f, 1.f}) {
            float x = s * (d.hw - 0.55f);
            mk::box(body, {x, (0.2f + d.deckBottom) * 0.5f, z}, {0.12f, d.deckBottom - 0.2f, 0.12f}, kSteel);
            mk::box(body, {x, 0.17f, z}, {0.28f, 0.05f, 0.28f}, kChassis);
        }
        mk::box(body, {0, 0.65f, z}, {d.W - 1.1f, 0.06f, 0.06f}, kSteel);
    }
};

std::shared_ptr<hv::Material> plain(const std::string& name, hv::Material::Shading shading) {
    auto m = std::make_shared<hv::Material>(name);
    m->setShading(shading);
    return m;
}

hv::GameObject& part(hv::Scene& scene, hv::GameObject& truck, const char* name) {
    hv::GameObject& o = scene.createObject(name, &truck);
    return o;
}

// The wheel of a truck: a steel rim with its vent holes, a wide tyre.
modelkit::WheelStyle wheelStyle(const hv::TruckBuild& b, const TruckModel::Look& look) {
    // The rim's share of the radius and the tyre's colour keep WheelStyle's defaults, so a wheel
    // of radius 0.5 gets a rim of 0.31.
    modelkit::WheelStyle s;
    s.radius = b.wheelRadius;
    s.width = 0.36f;
    s.spokes = look.cab == TruckModel::Cab::Euro ? 8 : 6;
    s.rim = look.rim;
    s.hub = look.cab == TruckModel::Cab::Euro ? Color{0.3f, 0.31f, 0.33f, 1} : mk::shade(look.paint, 0.8f);
    return s;
}

// The light the headlamps throw: a spot from each lamp, a little down onto
// the road, and the glow of their light on the ground ahead, brightest some
// metres out and fading to the sides and into the distance.
std::shared_ptr<hv::Mesh> beamPool() {
    // Static, so all trucks share one mesh. It holds nothing that depends on a build, and the
    // holder's position places it.
    static const auto mesh = mk::deferred("headlight pool", [](MeshWriter& w) {
        const Color warm{1.f, 0.93f, 0.74f, 1};
        const int rows = 9, cols = 8;
        auto at = [](int r, int c) {
            // The power 1.3 packs the rows closer near the truck, where the glow changes fastest:
            // the rows start at 0.6 m, then 1.9 and 3.9, and end at 23.6.
            float z = 0.6f + 23.f * std::pow(float(r) / float(rows), 1.3f);
            float half = 1.3f + z * 0.24f;
            return Vec3{-half + 2 * half * float(c) / float(cols), 0, z};
        };
        auto glow = [&](int r, int c) {
            float t = float(r) / float(rows), x = 2 * float(c) / float(cols) - 1;
            // Rises over the first fifth and then falls with the square of the distance left. Row
            // 0 gives 0, row 1 about 0.70, row 2 about 0.97, row 3 about 0.71 and the last row 0.
            // Together with 1 - x * x, which is 0 at both sides, this makes the mesh fade out at
            // its whole border, so no edge shows on the road.
            float along = std::min(1.f, t * 5.f) * (1 - t) * (1 - t) * 1.6f;
            Color k = warm;
            k.a = std::clamp(along * (1 - x * x), 0.f, 1.f) * 0.5f;
            return k;
        };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                auto i = w.vertex(at(r, c), Vec3::up(), {}, glow(r, c));
                w.vertex(at(r, c + 1), Vec3::up(), {}, glow(r, c + 1));
                w.vertex(at(r + 1, c + 1), Vec3::up(), {}, glow(r + 1, c + 1));
                w.vertex(at(r + 1, c), Vec3::up(), {}, glow(r + 1, c));
                // This order makes the triangles face up, matching the vertex normals, since the
                // pool is looked at from above.
                w.triangle(i, i + 3, i + 2);
                w.triangle(i, i + 2, i + 1);
            }
    });
    return mesh;
}

void addHeadlights(hv::Scene& scene, hv::GameObject& holder, const TruckModel::Look& look, const Dims& d) {
    // Must match the lens heights in apronAndBumper, so that the light comes from the lamps that
    // are seen.
    const float y = look.cab == TruckModel::Cab::Euro ? 0.78f : 0.5f;
    holder.transform().setLocalPosition({0, y, d.front});
    for (float s : {-1.f, 1.f}) {
        hv::GameObject& lamp = scene.createObject(s < 0 ? "headlightLeft" : "headlightRight", &holder);
        lamp.transform().setLocalPosition({s * (d.hw - 0.36f), 0, 0.1f});
        // Tilted 7 degrees down and 4 outwards on each side. The middle of the beam meets level
        // ground about 6.4 m ahead from a height of 0.78, and about 4.1 m from 0.5.
        lamp.transform().setLocalEulerAngles({7, s * 4, 0});
        auto& light = lamp.addComponent<hv::Light>(hv::Light::Type::Spot, Color{1, 0.94f, 0.8f, 1}, 3.f);
        light.setRange(42);
        light.setSpotAngle(58);
    }
    hv::GameObject& pool = scene.createObject("beam", &holder);
    // Takes the holder's height off again, which leaves the pool 5 cm above the truck's own ground
    // level and clear of the road surface.
    pool.transform().setLocalPosition({0, -y + 0.05f, 0});
    auto glow = std::make_shared<hv::Material>("headlight glow", Color{1, 1, 1, 0.99f});
    glow->setShading(hv::Material::Shading::Unlit);
    pool.addComponent<hv::MeshRenderer>(beamPool(), glow).setCastShadows(false);
}

void addWheels(hv::Scene& scene, hv::GameObject& truck, hv::GameObject& holder, const hv::TruckBuild& b,
               const TruckModel::Look& look, const Dims& d) {
    auto mesh = modelkit::wheel("truck wheel " + b.name, wheelStyle(b, look));
    holder.addComponent<hv::MeshInstances>(mesh, plain("tyres", hv::Material::Shading::Lit));
    auto& drawn = holder.addComponent<hv::DrawnWheels>();
    std::vector<hv::WheelCollider*> colliders = truck.getComponentsInChildren<hv::WheelCollider>(true);
    // What is found here decides how the wheels behave: those added without a collider have
    // nothing to follow. A truck that is to drive must have its colliders before dress() is
    // called.
    if (colliders.empty()) {
        // A showroom truck: its wheels where the builder would put them.
        std::vector<float> axles{d.frontAxle};
        axles.insert(axles.end(), d.rearAxles.begin(), d.rearAxles.end());
        for (float z : axles)
            for (float s : {-1.f, 1.f}) drawn.addWheel({{s * d.track * 0.5f, d.R, z}, d.R, s < 0});
    } else {
        for (hv::WheelCollider* c : colliders) {
            Vec3 at = c->gameObject().transform().localPosition();
            // Only x and z come from the collider. The resting height is the wheel's radius, so
            // that the tyre touches the ground whatever height the collider is mounted at.
            drawn.addWheel({{at.x, d.R, at.z}, d.R, at.x < 0, c});
        }
    }
    if (look.semiTrailer) {
        // The tractor's drive axle rides like the first rear axle.
        const std::size_t physical = drawn.wheels.size();
        for (float s : {-1.f, 1.f}) {
            hv::DrawnWheels::Wheel w{{s * d.track * 0.5f, d.R, d.driveAxle}, d.R, s < 0};
            for (std::size_t i = 0; i < physical; ++i) {
                const auto& o = drawn.wheels[i];
                // Looks for the wheel on the same side whose axle is within 5 cm of the first rear
                // axle. If there is none, follows keeps its default value.
                if (o.left == w.left && std::fabs(o.rest.z - d.rearAxles.front()) < 0.05f) w.follows = int(i);
            }
            drawn.addWheel(w);
        }
    }
}

}  // namespace

const TruckModel::Look& TruckModel::look(int truckNo) {
    // Truck numbers start at 1, so number 4 reads entry 3. Anything outside 1 to 4, such as 0 or
    // 7, gets the first look. The reference is to a static table and stays valid.
    return kLooks[(truckNo >= 1 && truckNo <= 4) ? truckNo - 1 : 0];
}

TruckModel::Parts TruckModel::dress(hv::Scene& scene, hv::GameObject& truck, const hv::TruckBuild& build,
                                    const Look& look, std::shared_ptr<hv::Material> banner,
                                    std::shared_ptr<hv::Material> poetry) {
    // One drawing makes the four meshes: the first of them to be drawn runs it.
    auto drawing = std::make_shared<std::unique_ptr<Drawing>>();
    // Makes the draw function for one of the four meshes, with the member pointer saying which
    // writer it takes. The build and look are captured by value because the function runs after
    // dress() has returned. The shared pointer holds an empty unique_ptr until the first of the
    // four runs, and the others then find the finished drawing.
    auto take = [drawing, build, look](MeshWriter Drawing::*which) {
        return [drawing, build, look, which](MeshWriter& w) {
            if (!*drawing) {
                *drawing = std::make_unique<Drawing>(build, look);
                (*drawing)->draw();
            }
            // Swapping hands over the geometry without copying it and leaves the fresh, empty
            // writer in its place. Each writer can therefore be taken once, and a second call for
            // the same one would yield nothing.
            std::swap(w, (**drawing).*which);
        };
    };
    Parts parts;
    // Worked out here as well as in the deferred Drawing, because the wheels, smoke, dust and
    // headlights need their places now, before anything has been drawn.
    const Dims d(build, look.semiTrailer);

    parts.body = &part(scene, truck, "body");
    parts.body->addComponent<hv::MeshRenderer>(mk::deferred(build.name + "body", take(&Drawing::body)),
                                               plain("paint", hv::Material::Shading::Lit));

    parts.lamps = &part(scene, truck, "lamps");
    auto lensMaterial = plain("lamps", hv::Material::Shading::Unlit);
    lensMaterial->setMainTexture(hv::VehicleLights::palette());
    auto& lensRenderer =
        parts.lamps->addComponent<hv::MeshRenderer>(mk::deferred(build.name + "lamps", take(&Drawing::lamps)),
                                                    lensMaterial);
    lensRenderer.setCastShadows(false);
    auto& lights = parts.lamps->addComponent<hv::VehicleLights>();

    hv::GameObject& bannerPanel = part(scene, truck, "bannerPanel");
    bannerPanel.addComponent<hv::MeshRenderer>(mk::deferred(build.name + "banner", take(&Drawing::banner)),
                                               std::move(banner));
    hv::GameObject& poetryPanel = part(scene, truck, "poetryPanel");
    poetryPanel.addComponent<hv::MeshRenderer>(mk::deferred(build.name + "poetry", take(&Drawing::poetry)),
                                               std::move(poetry));

    parts.wheels = &part(scene, truck, "wheels");
    addWheels(scene, truck, *parts.wheels, build, look, d);

    parts.exhaust = &part(scene, truck, "exhaust");
    parts.exhaust->transform().setLocalPosition({d.hw - 0.28f, d.cabTop + 0.5f, d.cabBack + 0.21f});
    auto& effects = part(scene, truck, "effects").addComponent<hv::VehicleEffects>();
    effects.smoke = &parts.exhaust->addComponent<hv::Puffs>(hv::Puffs::smoke());
    // Dust rises behind the last axle's tyres.
    for (float s : {-1.f, 1.f}) {
        hv::GameObject& dust = part(scene, truck, s < 0 ? "dustLeft" : "dustRight");
        // Placed 0.8 of a radius behind the axle and 20 cm up, near where the tyre leaves the
        // ground: 0.4 m back for R = 0.5.
        dust.transform().setLocalPosition({s * d.track * 0.5f, 0.2f, d.rearAxles.back() - d.R * 0.8f});
        effects.dust.push_back(&dust.addComponent<hv::Puffs>(hv::Puffs::dust()));
    }

    parts.headlights = &part(scene, truck, "headlights");
    addHeadlights(scene, *parts.headlights, look, d);
    // The spotlights and the glow on the road are all children of this one object, so switching it
    // switches them together. It starts switched off.
    lights.beams.push_back(parts.headlights);
    parts.headlights->setActive(false);
    return parts;
}
