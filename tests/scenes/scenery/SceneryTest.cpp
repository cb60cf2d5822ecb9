// The worlds' ground and roads: junctions cut the roads so that nothing is
// laid twice, the ground stays level where the levels drive and dips where
// their water is, the physics meets the ground that is drawn, every level's
// route runs on road, and the scenery files are read or refused with a
// reason.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "LevelLoad.h"
#include "TestEngine.h"
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ShapeBuilder.h"
#include "scenes/gameplay/GameplayData.h"
#include "scenes/gameplay/WorldLayout.h"
#include "scenes/scenery/RoadNetwork.h"
#include "scenes/scenery/SceneryBuilder.h"
#include "scenes/scenery/SceneryData.h"
#include "scenes/scenery/TerrainField.h"

namespace {

using hv::Vec3;
using scenery::RoadNetwork;
using scenery::RoadStyle;

// Inside the closed outline (x, z), by crossings.
bool insideOutline(const std::vector<Vec3>& poly, Vec3 p) {
    // Even-odd rule: the flag flips for each edge that lies on the +x side of the point at its z.
    // In a square from 0 to 10, the point (5, 5) has one such edge, at x = 10, and is inside.
    bool in = false;
    // Starting j at the last point brings in the closing edge. An edge counts only if its ends lie
    // on different sides of p.z, which also keeps level edges, whose z difference is zero, out of
    // the division below.
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++)
        if ((poly[i].z > p.z) != (poly[j].z > p.z) &&
            p.x < (poly[j].x - poly[i].x) * (p.z - poly[i].z) / (poly[j].z - poly[i].z) + poly[i].x)
            in = !in;
    return in;
}

// On a bridge's deck.
bool onBridge(const RoadNetwork& roads, Vec3 p) {
    for (const scenery::RoadLine& piece : roads.pieces()) {
        float d;
        // Only the distance that the call writes to d is used; the nearest point itself is
        // dropped.
        piece.nearest(p, &d);
        if (piece.bridge && d <= piece.width * 0.5f) return true;
    }
    return false;
}

// On a piece's carriageway or a junction's patch.
bool onRoad(const RoadNetwork& roads, Vec3 p, float margin = 0) {
    for (const scenery::RoadLine& piece : roads.pieces()) {
        float d;
        piece.nearest(p, &d);
        // The margin narrows the carriageway on both sides: a 9 m road with a margin of 1 accepts
        // points up to 3.5 m from its centreline.
        if (d <= piece.width * 0.5f - margin) return true;
    }
    // The margin does not apply to junction patches, where a point counts right up to the outline.
    for (const scenery::Junction& j : roads.junctions())
        if (insideOutline(j.outline, p)) return true;
    return false;
}

TEST(RoadNetwork, RoadsAreCutBackAroundTheirJunctionsWhichCoverTheGap) {
    struct Case {
        const char* name;
        std::vector<std::vector<Vec3>> roads;
        std::size_t junctions;
        std::vector<Vec3> onTheRoad;  // points that must be laid
    };
    // The roads meet middle to middle, end to middle, and end to end; the last is a bend and must
    // make no junction. Points such as (-4, 0, -4) lie near the cut, where a piece trimmed too far
    // or a patch too small would leave a hole.
    const Case cases[] = {
        {"a crossing",
         {{{-100, 0, 0}, {100, 0, 0}}, {{0, 0, -100}, {0, 0, 100}}},
         1,
         {{0, 0, 0}, {3, 0, 3}, {-20, 0, 2}, {1, 0, 30}}},
        {"a T",
         {{{-100, 0, 0}, {100, 0, 0}}, {{0, 0, 0}, {0, 0, 100}}},
         1,
         {{0, 0, 0}, {0, 0, 6}, {-4, 0, -4}, {4, 0, 0}}},
        {"a bend joined at its corner",
         {{{0, 0, 0}, {0, 0, 60}}, {{0, 0, 60}, {60, 0, 60}}},
         0,
         {{0, 0, 30}, {0, 0, 58}, {30, 0, 60}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoadNetwork roads;
        for (const auto& r : c.roads) roads.add(r, 9, RoadStyle::Country);
        // Junctions and pieces are read only after this call, once all roads of the case have been
        // added.
        roads.finish();
        ASSERT_EQ(roads.junctions().size(), c.junctions);
        for (Vec3 p : c.onTheRoad) EXPECT_TRUE(onRoad(roads, p)) << p.x << ", " << p.z;
        // No piece reaches into a junction's patch: each surface is laid once.
        for (const scenery::Junction& j : roads.junctions())
            for (const scenery::RoadLine& piece : roads.pieces())
                for (Vec3 p : piece.points)
                    EXPECT_GE(Vec3::distance(p, j.centre), j.radius - 0.01f)
                        << "a piece runs into the junction";
    }
}

// Ground shared by the two terrain tests: a pond at (20, 50) and a zone to keep level at (-30,
// 80), on either side of the road the caller lays.
scenery::TerrainField::Inputs flatRoadWithPond(const RoadNetwork& roads) {
    scenery::TerrainField::Inputs in;
    in.params.hills = 10;
    in.params.rim = 30;
    in.params.margin = 40;
    // Only the network's address is kept, so the caller's roads must outlive the use of these
    // inputs.
    in.roads = &roads;
    in.water.push_back({{20, 0, 50}, 6, 15, 0});
    in.keepLevel.push_back({{-30, 0, 80}, 5, 5, 30});
    return in;
}

TEST(TerrainField, LevelWhereTheLevelDrivesDugUnderItsWaterAndRisingAtTheEdge) {
    RoadNetwork roads;
    roads.add({{0, 0, 0}, {0, 0, 100}}, 9, RoadStyle::Country);
    roads.finish();
    scenery::TerrainField f;
    f.build(flatRoadWithPond(roads));
    // The road is 9 m wide, so the samples at x = -5 and 5 lie half a metre beyond its edges: the
    // level ground has to reach past the carriageway.
    for (float z = 0; z <= 100; z += 5)
        for (float x : {-5.f, 0.f, 5.f})
            EXPECT_NEAR(f.height(x, z), 0, 1e-4f) << "on the road at " << x << ", " << z;
    // This point is 30 m from the centreline, far outside the 4.5 m half-width, so it tests the
    // zone and not the road.
    EXPECT_NEAR(f.height(-30, 80), 0, 1e-4f) << "a zone stays level";
    EXPECT_LT(f.height(20, 50), scenery::TerrainField::kWaterLevel) << "the pond's bed lies under its water";
    EXPECT_LE(f.waterDistance(20, 50), 0.01f);
    // Far past the margin the ground rises into the ridge round the world.
    Vec3 far = f.origin() + Vec3{20, 0, 20};
    // The sample sits 20 m in from the field's origin on both x and z, well away from the road,
    // the pond and the level zone.
    EXPECT_GT(f.height(far.x, far.z), 10.f);
    EXPECT_TRUE(f.inside(0, 50));
    EXPECT_FALSE(f.inside(f.origin().x - 1, 0));
}

TEST(TerrainField, ThePhysicsDrivesOnTheGroundThatIsDrawn) {
    RoadNetwork roads;
    roads.add({{0, 0, 0}, {0, 0, 100}}, 9, RoadStyle::Country);
    roads.finish();
    scenery::TerrainField field;
    field.build(flatRoadWithPond(roads));
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto& o = s.createObject("terrain");
        // The rays below match the field only if the collider's grid lies about this point;
        // placing it at the origin instead would shift the whole ground sideways.
        o.transform().setPosition(field.middle());
        o.addComponent<hv::HeightfieldCollider>().setHeights(field.columns(), field.rows(), field.heights(),
                                                             scenery::TerrainField::kCell);
    });
    // One frame is run with the terrain in the scene before the first ray is cast.
    t.frames(1);
    auto& physics = t.scene().system<hv::PhysicsWorld>();
    // Between samples too, where the two triangles of a cell decide.
    for (Vec3 p :
         {Vec3{37.3f, 0, 12.9f}, Vec3{-61.7f, 0, 140.2f}, Vec3{90.1f, 0, -70.6f}, Vec3{15.5f, 0, 47.5f}}) {
        // Each ray starts at 200 and reaches down to -200, so it meets the ground whether it is
        // raised or dug out there.
        auto hit = physics.raycast({p.x, 200, p.z}, {0, -1, 0}, 400);
        ASSERT_TRUE(hit) << p.x << ", " << p.z;
        // The tolerance is tight enough to show a cell split along the wrong diagonal: with corner
        // heights 0, 0, 0 and 1, its middle reads 0.5 with one split and 0 with the other.
        EXPECT_NEAR(hit->point.y, field.height(p.x, p.z), 0.02f) << p.x << ", " << p.z;
    }
}

TEST(Scenery, EveryCareerRouteRunsOnRoadOverLevelGroundOrABridge) {
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE("career level " + std::to_string(n));
        auto layout = gameplaydata::loadLevel(gameplaydata::levelFile(false, n));
        std::string error;
        char name[16];
        std::snprintf(name, sizeof name, "career_%02d", n);
        // The loaded file is dropped, as only the error text matters here; the plan below is what
        // supplies the ground under test.
        scenery::load(scenery::sceneryFile(name), &error);
        EXPECT_EQ(error, "") << "its scenery file reads";
        // The builder's own road network for the level.
        std::vector<gameplaydata::LevelLayout> career(15, layout);
        career[std::size_t(n - 1)] = layout;
        auto config = gameplaydata::loadSceneConfig(hv::Assets::root() / "gameplay" / "scene.json");
        // Mode 3 is career. The list holds 15 copies of this level's layout, so the plan finds an
        // entry for n without the other levels being read.
        auto plan = scenery::SceneryBuilder::planFor(3, n, career, {}, config.world, config.parkingWorld);
        scenery::SceneryGround ground = scenery::SceneryBuilder::ground(plan);
        // Both pointers are borrowed from ground, which has to stay alive while the route is
        // walked.
        const scenery::TerrainField* field = ground.field.get();
        const RoadNetwork* roads = ground.roads.get();
        for (std::size_t i = 0; i + 1 < layout.route.size(); ++i) {
            Vec3 a{layout.route[i][0], 0, layout.route[i][2]},
                b{layout.route[i + 1][0], 0, layout.route[i + 1][2]};
            // Samples lie a twentieth of a segment apart, so a 100 m segment is tested at 5 m
            // steps and a longer one more coarsely.
            for (float t = 0; t <= 1; t += 0.05f) {
                Vec3 p = Vec3::lerp(a, b, t);
                EXPECT_TRUE(onRoad(*roads, p, 1.f)) << "route leaves the road at " << p.x << ", " << p.z;
                // On a bridge the deck carries the route, so the ground below is free to dip.
                if (!onBridge(*roads, p)) {
                    EXPECT_NEAR(field->height(p.x, p.z), 0, 0.02f)
                        << "route off level ground at " << p.x << ", " << p.z;
                }
            }
        }
    }
}

// A town's buildings are joined by neighbourhood, each batch small enough
// to be left out behind the camera, and seen from afar as plain walls and
// roofs with fewer triangles.
TEST(Scenery, BuildingsJoinByNeighbourhoodAndDrawPlainFromAfar) {
    for (int level : {2, 12, 15}) {
        SCOPED_TRACE("career level " + std::to_string(level));
        hvtest::TestEngine t;
        scenerytest::loadCareer(t, level);
        int batches = 0;
        t.scene().forEachObject([&](hv::GameObject& o) {
            if (o.name() != "building") return;
            auto* r = o.getComponent<hv::MeshRenderer>();
            // The object's name alone is not enough: only those whose mesh is named "buildings"
            // are counted as batches.
            if (!r || r->mesh()->name() != "buildings") return;
            ++batches;
            hv::Vec3 size = r->mesh()->bounds().size();
            // The limit is on the level diagonal: a batch of 120 by 100 m measures about 156 m and
            // passes, while 120 by 110 m measures about 163 m and fails.
            EXPECT_LT(std::hypot(size.x, size.z), 160.f) << "a batch spans a neighbourhood, not the town";
            ASSERT_EQ(r->lods().size(), 1u);
            // Multiplying before dividing keeps the integer rounding small. For a full mesh of
            // 1000 triangles the far one may have at most 749.
            EXPECT_LT(r->lods()[0].mesh->triangleCount(), r->mesh()->triangleCount() * 3 / 4);
        });
        EXPECT_GT(batches, 0);
    }
}

TEST(SceneryData, AFileThatDoesNotFitIsRefusedWithItsReason) {
    struct Case {
        const char* json;
        const char* fault;
    };
    // Each file breaks one rule: a road of a single point, an unknown style or kind, an area whose
    // x runs backwards from 10 to 0, hills out of range, or a size of zero. The expected text
    // includes the entry's path, so the reason must also name the right place.
    const Case cases[] = {
        {R"({"roads":[{"points":[[0,0,0]],"width":9}]})", "roads[0].points must hold 2 to 2000 points"},
        {R"({"roads":[{"points":[[0,0,0],[0,0,9]],"style":"motorway"}]})", "roads[0].style \"motorway\""},
        {R"({"props":[{"kind":"ufo","position":[0,0,0]}]})", "props[0].kind \"ufo\""},
        {R"({"forests":[{"area":[10,0,0,10],"density":1}]})", "forests[0].area must run from x0, z0"},
        {R"({"terrain":{"hills":500}})", "terrain.hills must be from"},
        {R"({"buildings":[{"style":"house","position":[0,0,0],"size":[0,5,5]}]})",
         "buildings[0].size must be 1 to 200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        auto file = hvtest::freshDir("scenery") / "bad.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read back.
        std::ofstream(file) << c.json;
        std::string error;
        scenery::SceneryFile read = scenery::load(file, &error);
        // Only part of the message is matched, which leaves its remaining wording free to change.
        EXPECT_NE(error.find(c.fault), std::string::npos) << error;
        EXPECT_TRUE(read.roads.empty() && read.props.empty()) << "the built-in scenery instead";
    }
    std::string error;
    scenery::ThemeFile themes = scenery::loadThemes(scenery::sceneryFile("themes"), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(scenery::themeNamed(themes, "forest").name, "forest");
    // An unknown name gives the file's first theme and not a failure, so reordering the themes
    // changes the fallback.
    EXPECT_EQ(scenery::themeNamed(themes, "no such theme").name, themes.themes.front().name);
}

}  // namespace
