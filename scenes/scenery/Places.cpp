/*
 * Turns the landmark entries of a scenery file into props, buildings and fences by running one
 * layout function per entry. Places::place gives an entry of a known kind a fresh Site, the layout
 * function fills it through prop, house and fence, and finish turns the gathered buildings into
 * two meshes. Props and fence panels go to Dressing at once, while buildings wait in the Site.
 * Ground is claimed in call order: prop and house test for room before marking it, so an earlier
 * part wins over a later one that overlaps it. Random variation comes from one state per Site, so
 * an added draw shifts the draws after it.
 */
#include "scenes/scenery/Places.h"

#include <cmath>
#include <functional>
#include <map>
#include <optional>

#include "platform/core/Math.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshWriter.h"
#include "scenes/scenery/BuildingKit.h"
#include "scenes/scenery/Dressing.h"
#include "scenes/scenery/PropKit.h"

namespace scenery {

using hv::Color;
using hv::Quat;
using hv::Vec3;

namespace {

// A place's frame: local x right, z ahead, turned by yaw about its middle.
struct Site {
    Dressing& d;
    Vec3 origin;
    float yaw;
    // State of the xorshift in next(). It must not be 0, because xorshift cannot leave that state
    // and next() would then return 0 for good.
    std::uint32_t seed;
    std::vector<BuildingSpec> buildings;

    Vec3 world(float x, float z) const { return origin + Quat::euler(0, yaw, 0) * Vec3{x, 0, z}; }
    // Steps the state and maps its low 16 bits to 0 to 1 with both ends included, so a caller that
    // truncates next() * n can also get n itself.
    float next() {
        seed ^= seed << 13;
        seed ^= seed >> 17;
        seed ^= seed << 5;
        return float(seed & 0xffff) / 65535.f;
    }
    // A prop `kind` at (x, z), turned `turn` degrees more, if there is room.
    void prop(const std::string& kind, float x, float z, float turn = 0, Vec3 scale = Vec3::one(),
              float room = 1.2f) {
        Vec3 p = world(x, z);
        if (!d.freeAt(p, room, 1)) return;
        p.y = d.groundAt(p.x, p.z);
        d.put(kind, p, yaw + turn, scale);
        d.occupy(p, room);
    }
    // Tests a circle of 0.55 times the longer side, so a 10 by 8 house needs 5.5 m free around its
    // middle. If that is taken, the building is dropped along with its collider.
    void house(const std::string& style, float x, float z, Vec3 size, float turn = 0,
               std::optional<Color> wall = std::nullopt, std::optional<Color> roof = std::nullopt) {
        Vec3 p = world(x, z);
        float r = std::max(size.x, size.z) * 0.55f;
        if (!d.freeAt(p, r, 1.5f)) return;
        BuildingSpec b;
        b.style = style;
        // The floor goes 5 cm under the lower of the ground and height 0, so no gap shows under
        // the walls: ground at -2 gives -2.05, ground at 0.3 gives -0.05.
        b.position = {p.x, std::min(d.groundAt(p.x, p.z), 0.f) - 0.05f, p.z};
        b.yaw = yaw + turn;
        b.size = size;
        b.seed = seed++;
        const Theme& th = d.theme();
        auto pick = [&](const std::vector<Vec>& list) {
            const Vec& c = list[seed % list.size()];
            return Color{c[0], c[1], c[2], 1};
        };
        // value_or evaluates its argument even when a colour is passed in, so the theme's wall and
        // roof lists must both hold at least one colour or the modulo divides by zero.
        b.wall = wall.value_or(pick(th.walls));
        b.roofColor = roof.value_or(pick(th.roofs));
        d.addSolid(b.position + Vec3{0, size.y / 2, 0}, size * 0.5f, b.yaw);
        // Nine circles at the middle, edge midpoints and corners, turned with the building, mark
        // its ground; one circle would miss the corners of a long hall. For a 36 by 22 warehouse
        // they have a radius of 12.6 m.
        Quat q = Quat::euler(0, b.yaw, 0);
        for (float fx : {-0.5f, 0.f, 0.5f})
            for (float fz : {-0.5f, 0.f, 0.5f})
                d.occupy(p + q * Vec3{fx * size.x, 0, fz * size.z}, std::max(size.x, size.z) * 0.35f);
        buildings.push_back(b);
    }
    // Walks the corner list and centres a 4 m panel at 2, 6, 10 m and so on along each side. A 35
    // m side gets nine panels, the last centred at 34 and reaching 1 m past the corner. Equal
    // corners give no panel, and the 1e-3 floor keeps their division finite.
    void fence(const std::vector<std::pair<float, float>>& corners) {
        for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
            Vec3 a = world(corners[i].first, corners[i].second),
                 b = world(corners[i + 1].first, corners[i + 1].second);
            Vec3 dlt = b - a;
            float len = std::hypot(dlt.x, dlt.z);
            Vec3 h = dlt / std::max(len, 1e-3f);
            // The corners are already in world space, so the site's yaw is not added again. The
            // extra 90 degrees lays the panel's long side, its local x, along the run.
            float turn = std::atan2(h.x, h.z) * 180.f / hv::kPi + 90;
            for (float s = 2; s < len; s += 4) {
                Vec3 p = a + h * s;
                if (!d.freeAt(p, 0.6f, 0.8f)) continue;
                p.y = d.groundAt(p.x, p.z);
                d.put("fencePanel", p, turn);
            }
        }
    }
    void finish() {
        if (buildings.empty()) return;
        // The builders below may run after this Site is gone, so they share a copy of the specs
        // instead of pointing into it.
        auto specs = std::make_shared<std::vector<BuildingSpec>>(buildings);
        auto lit = std::make_shared<hv::Mesh>("windows");
        auto body = hv::Mesh::deferred("place", [specs, lit](hv::Mesh& out) {
            hv::MeshWriter b, g;
            for (const BuildingSpec& s : *specs) BuildingKit::build(s, b, g);
            b.buildInto(out);
            g.buildInto(*lit);
        });
        // The window mesh is filled as a side effect of building the body. Asking for the body's
        // vertices first makes sure that has happened before lit is copied; without it the glow
        // could come out empty.
        auto glow = hv::Mesh::deferred("placeWindows", [body, lit](hv::Mesh& out) {
            body->vertices();
            out.set(lit->vertices(), lit->normals(), lit->colors(), lit->indices(), lit->uvs());
        });
        d.addMesh(body, false);
        d.addMesh(glow, true);
    }
};

// The fence lists four corners for three sides, which leaves the paddock open towards the house.
// The bales form a 3 by 3 grid inside: i = 5 lands at x 14.4, z -29.4.
void farm(Site& s) {
    s.house("house", 0, 0, {10, 5.5f, 8});
    s.house("barn", 22, -6, {12, 6, 16}, 90);
    s.prop("silo", 34, 6, 0, Vec3::one(), 3.5f);
    s.prop("silo", 34, 14, 0, {0.8f, 0.85f, 0.8f}, 3);
    s.house("shed", -14, -10, {6, 3.2f, 8}, 0, Color{0.55f, 0.45f, 0.35f, 1});
    for (int i = 0; i < 9; ++i)
        s.prop("haybale", 8 + float(i % 3) * 3.2f, -26 - float(i / 3) * 3.4f, s.next() * 40);
    s.fence({{-20, -20}, {-20, -55}, {40, -55}, {40, -20}});
    s.prop("pole", -8, 12);
    s.prop("crates", 14, 4, 30);
}

// Cranes stand at x -40, 0 and 40. Containers lie lengthwise along x, 6.06 m long on a 7.2 m step,
// in four rows 14 m apart.
void port(Site& s) {
    for (int i = 0; i < 3; ++i) s.prop("crane", float(i) * 40 - 40, 28, 0, Vec3::one(), 8);
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 6; ++k) {
            int tiers = 1 + int(s.next() * 3.f);
            for (int t = 0; t < tiers; ++t) {
                Vec3 p = s.world(-45 + float(k) * 7.2f, -8 - float(row) * 14);
                // Just the bottom container tests and claims the ground, since the upper ones
                // would find it taken by their own stack. If it has no room, the whole stack is
                // dropped.
                if (t == 0 && !s.d.freeAt(p, 3.5f, 1.5f)) break;
                p.y = s.d.groundAt(p.x, p.z) + float(t) * 2.6f;
                s.d.put("container:" + std::to_string(int(s.next() * 6.f)), p, s.yaw + 90);
                if (t == 0) s.d.occupy(p, 3.6f);
            }
        }
    s.house("warehouse", 40, -20, {30, 10, 18});
    s.prop("tank", 75, -5, 0, Vec3::one(), 7);
    for (int k = 0; k < 6; ++k) s.prop("bollard", -50 + float(k) * 16, 38);
}

// The last argument of prop is room in metres and does not follow the scale, so the two are
// matched by hand: the tank at 0.4 has a radius of 2.4 m and asks for 3.
void quarry(Site& s) {
    for (int k = 0; k < 5; ++k)
        s.prop("gravelheap", float(k) * 14 - 28, -10 - s.next() * 10, s.next() * 90,
               Vec3::one() * (0.8f + 0.5f * s.next()), 6);
    s.house("warehouse", 30, 12, {16, 9, 14}, 0, Color{0.62f, 0.6f, 0.55f, 1});
    s.house("shed", -30, 14, {8, 4, 6}, 0, Color{0.75f, 0.7f, 0.4f, 1});
    for (int k = 0; k < 10; ++k)
        s.prop("rock", -40 + s.next() * 80, -30 - s.next() * 20, s.next() * 360,
               Vec3::one() * (1 + 1.8f * s.next()), 3);
    s.prop("barrels", 0, 14);
    s.prop("tank", -12, 24, 0, {0.4f, 0.6f, 0.4f}, 3);
}

void sawmill(Site& s) {
    s.house("warehouse", 0, 0, {18, 7, 12}, 0, Color{0.55f, 0.4f, 0.26f, 1});
    for (int k = 0; k < 6; ++k)
        s.prop("logpile", -16 + float(k % 3) * 6, -14 - float(k / 3) * 6, 90, Vec3::one(), 3);
    s.prop("pallets", 12, -10);
    s.prop("crates", 16, -12);
}

void fuelstation(Site& s) {
    s.house("shop", 0, -10, {14, 4, 9});
    s.prop("billboard", 14, 4);
    s.prop("barrier", -8, 6);
    s.prop("tank", -16, -14, 0, {0.35f, 0.45f, 0.35f}, 3);
}

void depot(Site& s) {
    s.house("warehouse", 0, 0, {36, 11, 22});
    s.house("office", -30, 6, {14, 9, 10});
    for (int k = 0; k < 5; ++k)
        s.prop("container:" + std::to_string(k), 26 + float(k) * 3, -20, 0, Vec3::one(), 3.5f);
    for (int k = 0; k < 4; ++k)
        s.prop("van:" + std::to_string(k + 2), -40 + float(k) * 4, -14, 0, Vec3::one(), 2.6f);
    s.prop("pallets", 22, 14);
    s.prop("crates", 26, 14);
}

// Five turbines 70 m apart span 280 m, each turned up to 15 degrees either way. The 4 m of room
// covers the foot, not the 13 m blades.
void windfarm(Site& s) {
    for (int k = 0; k < 5; ++k)
        s.prop("windmill", float(k) * 70 - 140, s.next() * 30, s.next() * 30 - 15, Vec3::one(), 4);
}

void campsite(Site& s) {
    for (int k = 0; k < 6; ++k)
        s.prop("tent", float(k % 3) * 9 - 9, float(k / 3) * 10, s.next() * 60 - 30, Vec3::one(), 2.2f);
    s.house("cottage", 18, 4, {7, 3.2f, 6}, -90, Color{0.6f, 0.45f, 0.3f, 1});
    s.prop("bench", -4, -8);
    s.prop("bench", 4, -8);
    s.prop("logpile", 8, 16);
}

// Stretched pallets become decking: 1 m deep times 2.4 equals the 2.4 m step, so neighbours meet.
void dock(Site& s) {
    for (int k = 0; k < 8; ++k) s.prop("pallets", 0, float(k) * 2.4f, 0, {2.2f, 0.3f, 2.4f}, 0.8f);
    s.house("cottage", -10, -8, {6, 3, 5}, 0, Color{0.45f, 0.55f, 0.62f, 1});
}

// The silo mesh doubles as the tower: scaled, it is 1.8 m in radius and 26.6 m high.
void lighthouse(Site& s) {
    s.prop("silo", 0, 0, 0, {0.6f, 1.9f, 0.6f}, 3);
    s.house("cottage", 9, -4, {7, 3.2f, 6});
}

void plaza(Site& s) {
    for (int k = 0; k < 4; ++k) {
        float a = float(k) * hv::kPi / 2 + 0.4f;
        s.prop("bench", std::cos(a) * 6, std::sin(a) * 6, float(k) * 90);
        s.prop("poplar", std::cos(a + 0.8f) * 9, std::sin(a + 0.8f) * 9);
    }
    // Squashed to 0.35 and 0.14, the tank becomes a basin 2.1 m in radius and about 1.1 m high.
    s.prop("tank", 0, 0, 0, {0.35f, 0.14f, 0.35f}, 3);
}

}  // namespace

void Places::place(Dressing& dressing, const SceneryFile& file) {
    static const std::map<std::string, std::function<void(Site&)>> kinds = {{"farm", farm},
                                                                            {"port", port},
                                                                            {"quarry", quarry},
                                                                            {"sawmill", sawmill},
                                                                            {"fuelstation", fuelstation},
                                                                            {"depot", depot},
                                                                            {"windfarm", windfarm},
                                                                            {"campsite", campsite},
                                                                            {"dock", dock},
                                                                            {"lighthouse", lighthouse},
                                                                            {"plaza", plaza}};
    // Adding 7919 per known entry gives neighbouring places different states. An unknown kind is
    // skipped before the step, so it does not shift the seeds of the places after it.
    std::uint32_t seed = 0x9143u + std::uint32_t(file.terrain.seed);
    for (const Place& p : file.places) {
        auto it = kinds.find(p.kind);
        if (it == kinds.end()) continue;
        // A position of two numbers is read as x and z, one of three as x, y and z with y ignored;
        // fewer than two would read past the end.
        Site s{dressing,
               {p.position[0], 0, p.position.size() > 2 ? p.position[2] : p.position[1]},
               p.yaw,
               seed += 7919u,
               {}};
        it->second(s);
        s.finish();
    }
}

}  // namespace scenery
