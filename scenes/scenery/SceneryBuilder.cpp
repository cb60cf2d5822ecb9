/*
 * Lays out and builds the surroundings of a level or of the whole parking yard. planFor picks the
 * levels, files and ground edge; a Builder then gathers the roads, water and areas to keep clear,
 * finishes the road network, finds where roads cross water and shapes the terrain from all of it.
 * That much needs no scene and is what ground returns. build goes on from the same layout to place
 * colliders, terrain, road meshes and water, and last the dressing, which reads the finished
 * ground and roads.
 */
#include "scenes/scenery/SceneryBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>

#include "camera/offsetmove.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/MeshWriter.h"
#include "scenes/scenery/Dressing.h"
#include "scenes/scenery/PropKit.h"
#include "scenes/scenery/RoadMeshes.h"
#include "scenes/scenery/RoadNetwork.h"
#include "scenes/scenery/SceneryMath.h"
#include "scenes/scenery/SceneryTextures.h"
#include "scenes/scenery/TerrainField.h"
#include "scenes/scenery/TerrainMeshes.h"

namespace scenery {

namespace gd = gameplaydata;
namespace wl = worldlayout;
using hv::Color;
using hv::Vec3;

namespace {

// Yaw is in degrees and the margin is added on each side: a 10 m box with margin 4 gets a half
// size of 9. The box's height is not used.
Footprint box(const gd::Box& b, float margin = 0) {
    return {groundPoint(b.position), b.size[0] * 0.5f + margin, b.size[2] * 0.5f + margin, b.yaw};
}
Footprint around(Vec3 p, float half) { return {{p.x, 0, p.z}, half, half, 0}; }
// A strip along a segment, `half` metres either side.
Footprint strip(Vec3 a, Vec3 b, float half) {
    // The footprint's z side is turned along the segment and reaches `half` past both ends, so
    // strips of a bending route overlap at its corners. A 20 m segment with half 5 gives halfX 5
    // and halfZ 15.
    Vec3 d = b - a;
    float len = std::hypot(d.x, d.z);
    return {(a + b) * 0.5f, half, len * 0.5f + half, std::atan2(d.x, d.z) * 180.f / hv::kPi};
}

std::vector<Vec3> points(const std::vector<gd::Vec>& route) {
    std::vector<Vec3> out;
    for (const auto& p : route) out.push_back(groundPoint(p));
    return out;
}

// A lot's target bay, its width across the way the route comes in.
GoalBay goalBay(const gd::LevelLayout& l) {
    GoalBay g{groundPoint(l.goal.position), l.goal.size[0], l.goal.size[2], points(l.route)};
    if (g.route.size() >= 2) {
        // Only the route's last leg matters. If it comes in more than about 45 degrees off the
        // bay's own z axis, the sides change places: a 3 by 6 bay with yaw 90, entered along +z,
        // becomes 6 wide and 3 long.
        Vec3 in = g.route.back() - g.route[g.route.size() - 2];
        float across = std::atan2(in.x, in.z) - l.goal.yaw * hv::kPi / 180.f;
        if (std::fabs(std::sin(across)) > 0.7f) std::swap(g.width, g.length);
    }
    return g;
}

// Chains a level's road segments (from, to) into polylines.
std::vector<std::vector<Vec3>> chained(const std::vector<gd::Road>& roads, std::vector<float>& widths) {
    std::vector<std::vector<Vec3>> lines;
    for (const gd::Road& r : roads) {
        Vec3 a = groundPoint(r.from), b = groundPoint(r.to);
        // Only the line added last can be continued, so the order of the segments matters. 0 to 10
        // followed by 10 to 20 at one width gives a single line of three points. `widths` gains an
        // entry with each new line and so shares its index.
        if (!lines.empty() && widths.back() == r.width && Vec3::distance(lines.back().back(), a) < 0.05f) {
            lines.back().push_back(b);
        } else {
            lines.push_back({a, b});
            widths.push_back(r.width);
        }
    }
    return lines;
}

// Holds the working state of one layout. The steps in layOut fill the lists that later steps read,
// so their order is fixed, and the plan is held by reference and must outlive the Builder.
class Builder {
public:
    explicit Builder(const SceneryPlan& plan) : m_plan(plan) {
        m_file = load(sceneryFile(plan.name));
        // The theme's name comes from the scenery file, so that file has to be loaded first.
        m_theme = themeNamed(loadThemes(sceneryFile("themes")), m_file.theme);
    }

    // The roads and the ground, before anything is put in a scene.
    SceneryGround layOut() {
        // Levels add their roads and water here. finish() needs every road present, findBridges
        // needs both the finished lines and the water, and shapeGround needs the channels that
        // findBridges adds.
        gather();
        for (const Road& r : m_file.roads) {
            std::vector<Vec3> pts;
            for (const Vec& p : r.points) pts.push_back(groundPoint(p));
            m_roads->add(pts, r.width, roadStyleNamed(r.style));
        }
        m_roads->finish();
        findBridges();
        shapeGround();
        // Both are shared pointers, so the result stays valid after the Builder is gone.
        return {m_roads, m_field};
    }

    std::vector<hv::GameObject*> build(hv::Scene& scene, hv::GameObject& root) {
        layOut();
        m_scene = &scene;
        m_root = &root;
        // The spans were found in layOut, but a deck is a scene object and has to wait until
        // m_scene and m_root are set.
        for (const BridgeSpan& b : m_bridgeSpans) deck(b.from, b.to, b.width);
        placeGround();
        auto& roads = scene.createObject("roads", &root);
        RoadMeshes::build(scene, roads, *m_roads);
        drawWater();
        Dressing dressing(scene, root, *m_field, *m_roads, m_file, m_theme, m_keep);
        dressing.bridges(m_bridgeSpans);
        dressing.starts(m_starts);
        dressing.goalBays(m_goalBays);
        dressing.dress();
        return dressing.lights();
    }

private:
    // Everything the levels place: where the ground stays level and clear.
    void gather() {
        for (std::size_t k = 0; k < m_plan.levels.size(); ++k) {
            const gd::LevelLayout& l = *m_plan.levels[k];
            std::vector<float> widths;
            auto lines = chained(l.roads, widths);
            for (std::size_t i = 0; i < lines.size(); ++i)
                m_roads->add(lines[i], widths[i], roadStyleNamed(m_file.levelRoads));
            auto route = points(l.route);
            for (std::size_t i = 0; i + 1 < route.size(); ++i)
                m_keep.push_back(strip(route[i], route[i + 1], 5));
            m_keep.push_back(around(groundPoint(l.spawn.position), 7));
            // The lots are lit as they are: lamps there would crowd the bays.
            if (m_plan.name != "parking") {
                // Yaw 0 faces +z and yaw 90 faces +x, the same convention as the atan2(x, z) used
                // for strips and decks.
                float yaw = l.spawn.yaw * hv::kPi / 180.f;
                m_starts.push_back({groundPoint(l.spawn.position), {std::sin(yaw), 0, std::cos(yaw)}});
            } else if (int(k) + 1 == m_plan.targetLot) {
                // Lots are numbered from 1 while k counts from 0, so target lot 3 is the entry at
                // k = 2.
                m_goalBays.push_back(goalBay(l));
            }
            m_keep.push_back(around(groundPoint(l.marker), 7));
            m_keep.push_back(box(l.goal, 4));
            for (const gd::Box& w : l.water) m_water.push_back(box(w));
            for (const gd::Box& g : l.cargoGround) m_floors.push_back(box(g));
            for (const gd::Box& h : l.hazards) m_keep.push_back(box(h, 1));
            for (const gd::Prop& p : l.props)
                m_keep.push_back(around(groundPoint(p.position), std::max(p.size[0], p.size[2]) * 0.5f + 1));
            if (k < m_plan.pieces.size()) gatherPieces(m_plan.pieces[k]);
        }
    }

    void gatherPieces(const wl::LevelPieces& p) {
        // Margins are metres added on each side of a zone; with 0 just the zone itself is kept.
        auto zones = [&](const std::vector<gd::Box>& list, float margin) {
            for (const gd::Box& b : list) m_keep.push_back(box(b, margin));
        };
        zones(p.instructionZones, 2);
        zones(p.pumps, 4);
        zones(p.rain, 0);
        zones(p.snow, 0);
        zones(p.boost, 0);
        for (const wl::DropPoint& d : p.dropPoints) m_keep.push_back(box(d.zone, 4));
        auto route = [&](const std::vector<gd::Vec>& r, float half) {
            auto pts = points(r);
            for (std::size_t i = 0; i + 1 < pts.size(); ++i)
                m_keep.push_back(strip(pts[i], pts[i + 1], half));
        };
        // The small lift also changes how the network treats these lanes: they join only lanes of
        // equal lift, give no arms to junctions and are not cut at them.
        for (const wl::TrafficLoop& t : p.traffic) {
            // Traffic's own roads run beside the level's: lanes, laid over its verge.
            for (const gd::Road& r : t.roads)
                m_roads->add({groundPoint(r.from), groundPoint(r.to)}, r.width, RoadStyle::Country, 0.006f);
            route(t.generator.route, 3);
            for (const wl::Spawn& s : t.traffic2) route(s.route, 3);
            m_keep.push_back(box(t.detector, 2));
        }
        for (const wl::Pedestrian& w : p.pedestrians) route(w.route, 2);
        for (const wl::ScriptedDrive& d : p.scriptedDrives) {
            route(d.route, 5);
            m_keep.push_back(box(d.zone, 1));
        }
        // The roadside cameras look from where they stand: keep it open.
        for (const wl::CameraSwap& c : p.cameraSwaps) {
            m_keep.push_back(box(c.zone, 1));
            m_keep.push_back(around(groundPoint(c.roadside.position), 6));
        }
        for (const wl::FadeZone& f : p.fades) {
            m_keep.push_back(box(f.zone, 1));
            m_keep.push_back(around(groundPoint(f.roadside.position), 6));
        }
    }

    // Water on both sides of a road: the road crosses it on a bridge, and
    // the water runs on under the deck.
    void findBridges() {
        // This reference stays good while markBridge is called below, since that rebuilds the
        // pieces and leaves the lines alone.
        const auto& lines = m_roads->lines();
        for (std::size_t a = 0; a < m_water.size(); ++a)
            for (std::size_t b = a + 1; b < m_water.size(); ++b) {
                const Footprint &wa = m_water[a], &wb = m_water[b];
                for (std::size_t n = 0; n < lines.size(); ++n) {
                    const RoadLine& l = lines[n];
                    float da, db, sa = l.nearest(wa.centre, &da), sb = l.nearest(wb.centre, &db);
                    // Both boxes must have their centres within 30 m of the road and lie within 30
                    // m of each other along it; otherwise they are not banks of one crossing.
                    if (da > 30 || db > 30 || std::fabs(sa - sb) > 30) continue;
                    Vec3 h = l.heading(sa), ra = wa.centre - l.at(sa), rb = wb.centre - l.at(sb);
                    // Positive to the right of the heading, negative to the left. On a road
                    // heading +z, boxes at x = 12 and x = -12 give 12 and -12; a product of zero
                    // or more means they do not lie on opposite sides.
                    float sideA = h.z * ra.x - h.x * ra.z, sideB = h.z * rb.x - h.x * rb.z;
                    if (sideA * sideB >= 0) continue;
                    // How far each box reaches along the road.
                    float r = wa.yaw * hv::kPi / 180.f;
                    Vec3 ax{std::cos(r), 0, -std::sin(r)}, az{std::sin(r), 0, std::cos(r)};
                    // The half length of the turned box as measured along the road. For an
                    // unturned box with halfX 10 and halfZ 6 on a road heading +z this is 6, and
                    // with the 4 m below the bridge runs 10 m either side of mid.
                    float reach =
                        std::fabs(Vec3::dot(ax, h)) * wa.halfX + std::fabs(Vec3::dot(az, h)) * wa.halfZ;
                    float mid = (sa + sb) * 0.5f;
                    // Past the water's ends, where the bank falls away.
                    reach += 4;
                    m_bridgeSpans.push_back({l.at(mid - reach), l.at(mid + reach), l.width});
                    m_roads->markBridge(n, mid - reach, mid + reach);
                    // Starts as a copy of the first box, keeping its yaw and halfZ, and is widened
                    // along its x side. Centres 24 m apart with halfX 6 give 12 + 6 = 18, enough
                    // to reach across both boxes.
                    Footprint channel = wa;
                    channel.centre = (wa.centre + wb.centre) * 0.5f;
                    channel.halfX = Vec3::distance(wa.centre, wb.centre) * 0.5f + wa.halfX;
                    m_channels.push_back(channel);
                }
            }
    }

    // What the wheels roll on over the water: a slab with its top at the
    // road's level.
    void deck(Vec3 from, Vec3 to, float width) {
        Vec3 d = to - from;
        auto& o = m_scene->createObject("bridgeDeck", m_root);
        // The box is a metre thick, so its centre sits half a metre under the road line to bring
        // the top level with it.
        o.transform().setPosition((from + to) * 0.5f + Vec3{0, -0.5f, 0});
        o.transform().setRotation(hv::Quat::euler(0, std::atan2(d.x, d.z) * 180.f / hv::kPi, 0));
        // The edge is added on both sides: a 9 m road gets a 10 m wide deck.
        o.addComponent<hv::BoxCollider>(Vec3{width + 2 * RoadMeshes::kDeckEdge, 1, std::hypot(d.x, d.z)});
    }

    void shapeGround() {
        TerrainField::Inputs in;
        in.params = m_file.terrain;
        in.roads = m_roads.get();
        in.keepLevel = m_keep;
        in.water = m_water;
        in.floors = m_floors;
        in.channels = m_channels;
        // Without a positive bank the inputs carry no edge at all.
        if (m_plan.edgeBank > 0) {
            in.edge = box(m_plan.edge);
            in.edgeBank = m_plan.edgeBank;
        }
        // An area holds the low x and z, then the high x and z. {0, 0, 100, 60} gives a centre of
        // (50, 0, 30) with half sizes 50 and 30, unturned.
        for (const Lake& l : m_file.lakes)
            in.lakes.push_back({{(l.area[0] + l.area[2]) * 0.5f, 0, (l.area[1] + l.area[3]) * 0.5f},
                                (l.area[2] - l.area[0]) * 0.5f,
                                (l.area[3] - l.area[1]) * 0.5f,
                                0});
        // Kept so that drawWater covers the same lakes the terrain was shaped around.
        m_lakes = in.lakes;
        m_field = std::make_shared<TerrainField>();
        m_field->build(in);
    }

    void placeGround() {
        auto& terrain = m_scene->createObject("terrain", m_root);
        // The object stands at the field's middle, and the collider and the terrain meshes both
        // hang on it, so they move together.
        terrain.transform().setPosition(m_field->middle());
        terrain.addComponent<hv::HeightfieldCollider>().setHeights(m_field->columns(), m_field->rows(),
                                                                   m_field->heights(), TerrainField::kCell);
        auto grass = std::make_shared<hv::Material>("ground");
        grass->setShading(hv::Material::Shading::Terrain);
        grass->setMainTexture(SceneryTextures::groundGrain());
        grass->setFloat(hv::Material::kWettable, 0.5f);
        TerrainMeshes::build(*m_scene, terrain, m_field, m_theme, grass);
        // A floor far below, so that nothing falls for ever off the edge:
        // two triangles (a static box this size would be built of many).
        auto& floor = m_scene->createObject("floor", m_root);
        floor.transform().setPosition(m_field->middle() + Vec3{0, -40, 0});
        // Half the side of the square, which is 6 km across and centred under the terrain. The
        // corners of both triangles are listed so that their normals point up.
        const float r = 3000;
        floor.addComponent<hv::MeshCollider>(
            std::vector<Vec3>{{-r, 0, -r}, {r, 0, -r}, {r, 0, r}, {-r, 0, r}},
            std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
    }

    void drawWater() {
        auto mat = std::make_shared<hv::Material>("water", Color{0.14f, 0.34f, 0.42f, 0.86f});
        mat->setShading(hv::Material::Shading::Water);
        mat->setMainTexture(SceneryTextures::ripples());
        auto& parent = m_scene->createObject("water", m_root);
        // The margin carries the surface past the footprint on every side, so the water does not
        // stop exactly at the outline.
        auto surface = [&](const Footprint& f, float margin, float scroll) {
            auto& o = m_scene->createObject("surface", &parent);
            o.transform().setPosition({f.centre.x, TerrainField::kWaterLevel, f.centre.z});
            o.transform().setRotation(hv::Quat::euler(0, f.yaw, 0));
            float hx = f.halfX + margin, hz = f.halfZ + margin;
            Vec3 c = f.centre;
            float yaw = f.yaw * hv::kPi / 180.f;
            // The mesh is filled in later, so the sizes, centre and yaw are captured by value; a
            // reference to f or to these locals could be gone by then.
            auto mesh = hv::Mesh::deferred("water", [hx, hz, c, yaw](hv::Mesh& out) {
                hv::MeshWriter w;
                // The grid has at least one cell each way, and otherwise cells of 12 m up to just
                // under 24 m: hx = 20 gives three, each about 13.3 m wide.
                int nx = std::max(1, int(hx / 6)), nz = std::max(1, int(hz / 6));
                for (int j = 0; j < nz; ++j)
                    for (int i = 0; i < nx; ++i) {
                        float x0 = -hx + 2 * hx * float(i) / float(nx),
                              x1 = -hx + 2 * hx * float(i + 1) / float(nx);
                        float z0 = -hz + 2 * hz * float(j) / float(nz),
                              z1 = -hz + 2 * hz * float(j + 1) / float(nz);
                        auto uv = [&](float x, float z) {
                            // Texture coordinates come from the world position after turning by
                            // yaw, so the ripples keep one scale and line up between separate
                            // surfaces whatever their size or angle.
                            float wx = c.x + x * std::cos(yaw) + z * std::sin(yaw),
                                  wz = c.z - x * std::sin(yaw) + z * std::cos(yaw);
                            return hv::Vec2{wx / 7, wz / 7};
                        };
                        w.flatQuad({x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, Vec3::up(),
                                   {uv(x0, z0), uv(x1, z0), uv(x1, z1), uv(x0, z1)});
                    }
                w.buildInto(out);
            });
            o.addComponent<hv::MeshRenderer>(mesh, mat).setCastShadows(false);
            o.addComponent<offsetmove>().scrollSpeed = scroll;
        };
        for (const Footprint& f : m_water) surface(f, 3, 0.04f);
        for (const Footprint& f : m_channels) surface(f, 3, 0.04f);
        for (const Footprint& f : m_lakes) surface(f, 6, 0.02f);
    }

    // A reference, not a copy: the caller's plan has to live as long as the Builder.
    const SceneryPlan& m_plan;
    hv::Scene* m_scene = nullptr;
    hv::GameObject* m_root = nullptr;
    SceneryFile m_file;
    Theme m_theme;
    // Created with the Builder because gather adds roads to it straight away; the field is made
    // only in shapeGround.
    std::shared_ptr<RoadNetwork> m_roads = std::make_shared<RoadNetwork>();
    std::shared_ptr<TerrainField> m_field;
    std::vector<StartPoint> m_starts;
    std::vector<GoalBay> m_goalBays;
    std::vector<Footprint> m_keep, m_water, m_floors, m_channels, m_lakes;
    std::vector<BridgeSpan> m_bridgeSpans;
};

}  // namespace

// The plan points into `career` or `parking` instead of copying the levels, so those vectors must
// outlive it and must not be resized while it is in use.
SceneryPlan SceneryBuilder::planFor(int mode, int level, const std::vector<gd::LevelLayout>& career,
                                    const std::vector<gd::LevelLayout>& parking, const gd::World& world,
                                    const gd::World& yard) {
    SceneryPlan plan;
    const gd::World& ground = mode == 4 ? yard : world;
    plan.edge = ground.ground;
    // An empty bank list means 0, which shapeGround takes as no edge.
    plan.edgeBank = ground.bank.empty() ? 0 : ground.bank[0];
    char name[32];
    if (mode == 4) {
        plan.name = "parking";
        plan.targetLot = level;
        // Every lot goes into the plan whichever one is being played, as they share one yard;
        // targetLot only decides which gets a goal bay. Levels and pieces are pushed together so
        // that an index fits both.
        for (std::size_t i = 0; i < parking.size(); ++i) {
            plan.levels.push_back(&parking[i]);
            plan.pieces.push_back(wl::loadLevel(wl::levelFile(true, int(i + 1))));
        }
    } else if (mode == 1) {
        plan.name = "free";
        plan.pieces.push_back(wl::loadLevel(wl::worldFile().parent_path() / "free.json"));
    } else {
        int n = std::clamp(level, 1, int(career.size()));
        // The number is padded to two digits, so level 3 reads career_03.
        std::snprintf(name, sizeof name, "career_%02d", n);
        plan.name = name;
        if (!career.empty()) {
            plan.levels.push_back(&career[std::size_t(n - 1)]);
            if (gd::hasOwnBounds(career[std::size_t(n - 1)])) {
                plan.edge = career[std::size_t(n - 1)].bounds;
                // Small, but above zero, so that shapeGround's test still passes and the level's
                // own bounds are used as the edge.
                plan.edgeBank = 0.01f;
            }
            plan.pieces.push_back(wl::loadLevel(wl::levelFile(false, n)));
        }
    }
    return plan;
}

std::vector<hv::GameObject*> SceneryBuilder::build(hv::Scene& scene, hv::GameObject& root,
                                                   const SceneryPlan& plan) {
    // The Builder lasts for this one call; what remains is in the scene, and the list returned is
    // the dressing's lights.
    return Builder(plan).build(scene, root);
}

// Runs the same layOut as build, so a given plan yields the same roads and ground without a scene.
SceneryGround SceneryBuilder::ground(const SceneryPlan& plan) { return Builder(plan).layOut(); }

}  // namespace scenery
