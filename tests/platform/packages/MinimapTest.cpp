// The minimap's state: followed target, the current item's marker, and
// where things fall on the map.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/packages/Minimap.h"
#include "platform/packages/MinimapItem.h"
#include "platform/packages/MinimapRoad.h"

namespace {

using hv::Vec2;
using hv::Vec3;

// Checks where the minimap puts things, using positions small enough to work out by hand. mapScene
// fills these pointers while the engine builds the scene, and the tests then move the truck or
// pump and read back points, toMap or toWorldMap. Map coordinates run from 0 to 1 with (0, 0) at
// the top left, so y falls as a point lies further ahead. With a view radius of 100 the map is 200
// m across, and 50 m makes a quarter of it.
struct Map {
    hv::Minimap* map = nullptr;
    hv::GameObject* truck = nullptr;
    hv::GameObject* pump = nullptr;
    hv::GameObject* marker = nullptr;
};

// The callback writes into m by reference, so m has to outlive the engine. No target or current
// item is set here; each test picks what it needs.
std::function<void(hv::Scene&)> mapScene(Map& m) {
    return [&m](hv::Scene& s) {
        m.truck = &s.createObject("truck");
        m.pump = &s.createObject("pump");
        m.pump->addComponent<hv::MinimapItem>();
        auto& mm = s.createObject("MinimapObj");
        m.map = &mm.addComponent<hv::Minimap>();
        m.marker = &s.createObject("marker", &mm);
        m.map->itemMarker = m.marker;
        m.map->viewRadius = 100;
    };
}

TEST(MinimapTest, CurrentItemMarkerCanBeHidden) {
    Map m;
    hvtest::TestEngine t(mapScene(m));
    m.map->setTarget(m.truck);
    m.map->setCurrentItem(m.pump);
    EXPECT_TRUE(m.map->currentItemMarkerVisible());
    EXPECT_TRUE(m.marker->activeSelf());
    auto shown = m.map->points();
    // Only points flagged as current are counted, because the pump also has a map item of its own
    // that hiding the marker must not remove.
    EXPECT_EQ(std::count_if(shown.begin(), shown.end(), [](auto& p) { return p.current; }), 1);
    m.map->hideCurrentItemMarker();
    m.map->hideCurrentItemMarker();  // twice is harmless
    EXPECT_FALSE(m.map->currentItemMarkerVisible());
    EXPECT_FALSE(m.marker->activeSelf());
    auto hidden = m.map->points();
    EXPECT_EQ(std::count_if(hidden.begin(), hidden.end(), [](auto& p) { return p.current; }), 0);
    EXPECT_EQ(hidden.size(), 1u);  // the pump's own map item stays
}

// The expected values follow x = 0.5 + right / 200 and y = 0.5 - ahead / 200, with right and ahead
// measured from the truck. A point 50 m ahead gives y = 0.5 - 0.25 = 0.25.
TEST(MinimapTest, PointsAreAroundTheTargetAndTurnWithIt) {
    Map m;
    hvtest::TestEngine t(mapScene(m));
    m.map->setTarget(m.truck);
    m.truck->transform().setPosition({100, 0, 100});
    struct Case {
        const char* why;
        float yaw;
        Vec3 world;
        Vec2 map;
    };
    const Case cases[] = {
        {"the target is the middle", 0, {100, 0, 100}, {0.5f, 0.5f}},
        {"50 m ahead is half way up", 0, {100, 0, 150}, {0.5f, 0.25f}},
        {"100 m to the right is the right edge", 0, {200, 0, 100}, {1.f, 0.5f}},
        {"facing +X, a point on +X is ahead", 90, {150, 0, 100}, {0.5f, 0.25f}},
        {"facing +X, a point on +Z is to the left", 90, {100, 0, 150}, {0.25f, 0.5f}},
    };
    for (const auto& c : cases) {
        // Only the yaw changes between cases; the truck stays at (100, 0, 100). At yaw 90 a point
        // 50 m along +Z is on its left, so x = 0.5 - 0.25 = 0.25.
        m.truck->transform().setRotation(hv::Quat::euler(0, c.yaw, 0));
        Vec2 p = m.map->toMap(c.world);
        EXPECT_NEAR(p.x, c.map.x, 1e-4f) << c.why;
        EXPECT_NEAR(p.y, c.map.y, 1e-4f) << c.why;
    }
    // The truck still faces +X from the last case, where this same point came out at (0.25, 0.5).
    // Getting (0.5, 0.25) now shows that its yaw is ignored.
    m.map->rotateWithTarget = false;
    Vec2 north = m.map->toMap({100, 0, 150});
    EXPECT_NEAR(north.x, 0.5f, 1e-4f);
    EXPECT_NEAR(north.y, 0.25f, 1e-4f);
    // Far items sit on the edge, marked out of view.
    m.pump->transform().setPosition({1000, 0, 100});
    // The pump is 900 m east of the truck, which would give x = 0.5 + 4.5 = 5, so it is held at
    // the edge value of 1.
    auto pts = m.map->points();
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_FALSE(pts[0].inView);
    EXPECT_FLOAT_EQ(pts[0].position.x, 1.f);
}

TEST(MinimapTest, WholeLevelMapSpansTheWorldBounds) {
    Map m;
    hvtest::TestEngine t(mapScene(m));
    // The bounds are pairs of world x and z, each spanning 400 m, and no target is needed. The
    // largest z is the top of the map: z = 300 gives y = 0, and z = 100 gives (300 - 100) / 400 =
    // 0.5.
    m.map->worldMin = {-200, -100};
    m.map->worldMax = {200, 300};
    Vec2 corner = m.map->toWorldMap({-200, 0, 300});
    EXPECT_NEAR(corner.x, 0.f, 1e-5f);
    EXPECT_NEAR(corner.y, 0.f, 1e-5f);
    Vec2 mid = m.map->toWorldMap({0, 0, 100});
    EXPECT_NEAR(mid.x, 0.5f, 1e-5f);
    EXPECT_NEAR(mid.y, 0.5f, 1e-5f);
}

TEST(MinimapTest, RoadsThroughTheViewComeInMapCoordinates) {
    hv::Minimap* map = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto& truck = s.createObject("truck");
        auto& mm = s.createObject("MinimapObj");
        map = &mm.addComponent<hv::Minimap>();
        map->target = &truck;
        map->viewRadius = 100;
        map->rotateWithTarget = false;
        // 100 m of road running north from 50 m east of the truck, 10 m wide.
        auto& near = s.createObject("near");
        // A road's position is its middle, so this one covers z from 0 to 100. With the truck at
        // the origin, x = 0.5 + 50 / 200 = 0.75, and y goes from 0.5 to 0.
        near.transform().setPosition({50, 0, 50});
        near.addComponent<hv::MinimapRoad>(100.f, 10.f);
        auto& far = s.createObject("far");
        far.transform().setPosition({400, 0, 0});
        far.addComponent<hv::MinimapRoad>(100.f, 10.f);
        // This road would cross the view if it were active, so only its inactive state can keep it
        // out of the result.
        auto& off = s.createObject("off");
        off.transform().setPosition({0, 0, 20});
        off.addComponent<hv::MinimapRoad>(100.f, 10.f);
        off.setActive(false);
    });
    auto roads = map->roads();
    ASSERT_EQ(roads.size(), 1u) << "a road far off the view and an inactive one are left out";
    EXPECT_NEAR(roads[0].from.x, 0.75f, 1e-4f);
    EXPECT_NEAR(roads[0].from.y, 0.5f, 1e-4f) << "it starts level with the truck";
    EXPECT_NEAR(roads[0].to.y, 0.f, 1e-4f) << "north is up";
    EXPECT_NEAR(roads[0].width, 0.05f, 1e-4f) << "10 m of a 200 m view";
}

}  // namespace
