// The gameplay scene's asset files: the shipped ones load cleanly, and a bad
// file gives one error line naming it and falls back to built-in values.
#include <gtest/gtest.h>

#include <fstream>

#include "TestEngine.h"
#include "platform/core/Assets.h"
#include "platform/core/Log.h"
#include "platform/vehicle/TruckBuilds.h"
#include "scenes/gameplay/GameplayData.h"

namespace gd = gameplaydata;

namespace {

std::string errorsSince(std::uint64_t from) {
    std::string out;
    for (const auto& l : hv::Log::since(from))
        if (l.level == hv::LogLevel::Error) out += l.text + "\n";
    return out;
}

TEST(GameplayAssets, TheShippedFilesLoadWithoutAFault) {
    std::string error;
    gd::SceneConfig c = gd::loadSceneConfig(hv::Assets::root() / "gameplay" / "scene.json", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(c.skies.size(), 6u);
    ASSERT_EQ(c.fadeColor.size(), 4u);
    EXPECT_GE(c.fadeColor[3], 0.6f) << "the water and fuel thresholds of 0.6 must be reachable";
    gd::CargoFile cargo = gd::loadCargo(hv::Assets::root() / "gameplay" / "cargo.json", &error);
    EXPECT_EQ(error, "");
    EXPECT_GE(cargo.sets.size(), 4u);
    for (bool parking : {false, true}) {
        for (int n = 1; n <= (parking ? 12 : 15); ++n) {
            gd::LevelLayout l = gd::loadLevel(gd::levelFile(parking, n), &error);
            EXPECT_EQ(error, "") << gd::levelFile(parking, n);
            EXPECT_GE(l.route.size(), 2u) << gd::levelFile(parking, n);
        }
    }
    EXPECT_EQ(gd::loadLevel(gd::levelFile(false, 1)).countdown, 300) << "time-trial level 1 keeps 300 s";
}

// A piece's extent on the cargo pose: a crate's box, a standing barrel's or
// gas bottle's cylinder (diameter across, height up), a log's or a pipe's
// lying one (diameter across and up, length along the bed), a bunk's beam.
struct Extent {
    std::string kind;
    float x, y, z;     // centre
    float hx, hy, hz;  // half extents of its box
};

Extent extentOf(const gd::CargoPiece& p) {
    Extent e{p.kind,        p.position[0], p.position[1], p.position[2],
             p.size[0] / 2, p.size[1] / 2, p.size[2] / 2};
    if (p.kind == "barrel" || p.kind == "bottle") e.hz = e.hx;
    if (p.kind == "log" || p.kind == "pipe") {
        e.hy = e.hx;
        e.hz = p.size[1] / 2;
    }
    return e;
}

// Overlap depth of two pieces, m (<= 0: apart). Round shapes are compared
// as circles across their axes, so logs or pipes nested in the grooves of a row
// below do not count.
float overlap(const Extent& a, const Extent& b) {
    auto along = [](float c1, float h1, float c2, float h2) { return h1 + h2 - std::abs(c1 - c2); };
    float ox = along(a.x, a.hx, b.x, b.hx), oy = along(a.y, a.hy, b.y, b.hy),
          oz = along(a.z, a.hz, b.z, b.hz);
    auto standing = [](const Extent& e) { return e.kind == "barrel" || e.kind == "bottle"; };
    if (standing(a) && standing(b)) return std::min(oy, a.hx + b.hx - std::hypot(a.x - b.x, a.z - b.z));
    if (a.kind == b.kind && (a.kind == "log" || a.kind == "pipe"))
        return std::min(oz, a.hx + b.hx - std::hypot(a.x - b.x, a.y - b.y));
    return std::min({ox, oy, oz});
}

TEST(GameplayAssets, EveryCargoSetLiesOnEveryTrucksBedWithoutOverlap) {
    // Pieces that start inside each other or past the bed's edge are pushed
    // apart by the solver as the set appears: crates that lean into a V.
    gd::CargoFile cargo = gd::loadCargo(hv::Assets::root() / "gameplay" / "cargo.json");
    for (const gd::CargoSet& set : cargo.sets) {
        std::vector<Extent> pieces;
        for (const gd::CargoPiece& p : set.pieces) {
            EXPECT_EQ(p.yaw, 0.f) << set.name << ": the extents below are for pieces square to the bed";
            pieces.push_back(extentOf(p));
        }
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const Extent& e = pieces[i];
            EXPECT_GE(e.y - e.hy, 0.f) << set.name << " piece " << i << " starts below the bed";
            for (std::size_t j = i + 1; j < pieces.size(); ++j)
                EXPECT_LE(overlap(e, pieces[j]), 0.f) << set.name << " pieces " << i << " and " << j;
            for (const hv::TruckBuild& b : hv::TruckBuilds::shared().all()) {
                // Inside the rails where a truck has them (0.06 m thick).
                const float bedLength = b.length - b.cabLength - 0.1f;
                const float halfWidth = b.width / 2 - (b.railHeight > 0 ? 0.06f : 0.f);
                EXPECT_LE(std::abs(e.x) + e.hx, halfWidth) << set.name << " piece " << i << " on" << b.name;
                EXPECT_LE(std::abs(e.z) + e.hz, bedLength / 2)
                    << set.name << " piece " << i << " on" << b.name;
            }
        }
    }
}

TEST(GameplayAssets, ABadLevelFileIsNamedAndTheLevelBuiltEmpty) {
    hv::Log::setEcho(false);
    auto dir = hvtest::freshDir("levels");
    std::string crowd = R"({"props": [)";
    for (int i = 0; i < 2001; ++i) crowd += std::string(i ? "," : "") + R"({"kind": "rock"})";
    crowd += "]}";
    struct Case {
        const char* name;
        std::string text;  // empty: no file
        const char* fault;
    } cases[] = {
        {"missing.json", "", "cannot be read"},
        {"truncated.json", "{\"spawn\": {\"position\": [1, 2", "not valid JSON"},
        {"wrongtype.json", "{\"goal\": {\"size\": \"big\"}}", "goal.size is not an array"},
        {"short.json", "{\"marker\": [1, 2]}", "marker must have 3 numbers"},
        {"flat.json", "{\"goal\": {\"size\": [10, 0, 8]}}", "goal.size must be above 0"},
        {"prop.json", "{\"props\": [{\"kind\": \"dragon\"}]}",
         "props[0].kind \"dragon\" is not a known prop"},
        {"countdown.json", "{\"countdown\": -5}", "countdown must be above 0"},
        // Finite, but far outside any level: legs to such a point have no
        // finite length, and the clock cannot show such a time.
        {"far.json", "{\"route\": [[0, 0, 0], [1e30, 0, 5]]}",
         "route[1] must hold numbers from -20000 to 20000"},
        {"farspawn.json", "{\"spawn\": {\"position\": [0, -3e38, 0]}}", "spawn.position must hold numbers"},
        {"spin.json", "{\"spawn\": {\"yaw\": 1e30}}", "spawn.yaw must be a number from -3600 to 3600"},
        {"hugegoal.json", "{\"goal\": {\"size\": [10, 4, 1e30]}}",
         "goal.size must be above 0 and at most 20000"},
        {"wide.json", "{\"roads\": [{\"width\": 1e9}]}", "roads[0].width must be above 0 and at most 200"},
        {"longclock.json", "{\"countdown\": 1e30}", "countdown must be above 0 and at most 3600"},
        {"crowd.json", crowd, "props holds 2001 entries, at most 2000"},
    };
    for (const auto& c : cases) {
        auto file = dir / c.name;
        if (!c.text.empty()) std::ofstream(file) << c.text;
        auto from = hv::Log::nextSeq();
        std::string error;
        gd::LevelLayout l = gd::loadLevel(file, &error);
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.name << ": " << error;
        std::string logged = errorsSince(from);
        EXPECT_NE(logged.find(file.string()), std::string::npos) << "names the file: " << logged;
        EXPECT_NE(logged.find("empty root with a goal"), std::string::npos) << logged;
        EXPECT_EQ(l.props.size(), 0u) << "nothing of a bad file is kept";
        EXPECT_EQ(l.goal.size, (gd::Vec{10, 4, 8})) << c.name;
    }
}

TEST(GameplayAssets, ABadSceneFileKeepsTheBuiltInSkies) {
    auto dir = hvtest::freshDir("scenecfg");
    auto file = dir / "scene.json";
    std::ofstream(file) << "{\"skies\": [{\"name\": \"OnlyOne\"}]}";
    std::string error;
    gd::SceneConfig c = gd::loadSceneConfig(file, &error);
    EXPECT_NE(error.find("skies must list six skies"), std::string::npos) << error;
    ASSERT_EQ(c.skies.size(), 6u);
    EXPECT_EQ(c.skies[3].name, "NightClear");
    EXPECT_EQ(c.fadeColor, (gd::Vec{0, 0, 0, 0.6f}));

    std::ofstream(file) << "{\"sets\": [{\"name\": \"x\", \"pieces\": [{\"kind\": \"piano\"}]}]}";
    gd::CargoFile cargo = gd::loadCargo(file, &error);
    EXPECT_NE(error.find("at least four"), std::string::npos) << error;
    EXPECT_EQ(cargo.sets.size(), 4u);
}

}  // namespace
