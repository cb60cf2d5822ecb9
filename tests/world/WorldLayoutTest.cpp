// The driving world's placement data: the shipped files load cleanly and fit
// together (every traffic route ends in its detector), and a broken file is
// reported once and leaves its level's pieces out.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "TestEngine.h"
#include "platform/core/Log.h"
#include "scenes/gameplay/WorldLayout.h"

namespace wl = worldlayout;
namespace fs = std::filesystem;

namespace {

// A box's position is its centre and its size the full edge, so each axis allows half the size
// either way plus a thousandth for rounding: size 4 at 10 holds 8 to 12.
bool inside(const wl::Vec& p, const wl::Box& b) {
    // Boxes of the traffic data are not turned (yaw 0).
    for (int a = 0; a < 3; ++a)
        if (std::fabs(p[a] - b.position[a]) > b.size[a] * 0.5f + 1e-3f) return false;
    return true;
}

// Compares x and z only; a height difference between the two points is accepted.
bool near(const wl::Vec& a, const wl::Vec& b) {
    return std::fabs(a[0] - b[0]) < 1e-3f && std::fabs(a[2] - b[2]) < 1e-3f;
}

// Missing numbers are skipped, since a level need not have a file.
std::vector<fs::path> levelFiles() {
    std::vector<fs::path> out;
    for (int n = 1; n <= 15; ++n)
        if (fs::exists(wl::levelFile(false, n))) out.push_back(wl::levelFile(false, n));
    for (int n = 1; n <= 12; ++n)
        if (fs::exists(wl::levelFile(true, n))) out.push_back(wl::levelFile(true, n));
    return out;
}

TEST(WorldLayout, ShippedFilesLoadWithoutFaults) {
    std::string error;
    wl::loadConfig(wl::worldFile(), &error);
    EXPECT_EQ(error, "") << wl::worldFile();
    auto files = levelFiles();
    // Without this, a wrong data folder would give an empty list and the loop below would pass
    // without checking a file.
    EXPECT_FALSE(files.empty());
    for (const auto& f : files) {
        wl::loadLevel(f, &error);
        EXPECT_EQ(error, "") << f;
    }
}

TEST(WorldLayout, TrafficStartsAtItsSpawnAndEndsInItsDetector) {
    for (const auto& f : levelFiles()) {
        wl::LevelPieces p = wl::loadLevel(f);
        for (const auto& loop : p.traffic) {
            // The generator and the extra spawns share one detector, so both go through the same
            // checks; the pointers stay valid while p lives.
            std::vector<const wl::Spawn*> spawns{&loop.generator};
            for (const auto& s : loop.traffic2) spawns.push_back(&s);
            for (const wl::Spawn* s : spawns) {
                // front and back need a route that is not empty; the loader demands at least two
                // points.
                EXPECT_TRUE(near(s->route.front(), s->pose.position))
                    << f << ": a car starts where it spawns";
                EXPECT_TRUE(inside(s->route.back(), loop.detector))
                    << f << ": a car that reached its route's end would never be recycled";
            }
        }
    }
}

TEST(WorldLayout, ABrokenFileIsReportedOnceAndLeavesThePiecesOut) {
    struct BrokenFile {
        const char* text;
        // A part of the expected message: the check searches for it, so the loader may put other
        // text around it.
        const char* fault;
    } cases[] = {
        {"{ not json", "not valid JSON"},
        {R"({"pumps": [{"position": [1, 2], "size": [1, 1, 1]}]})", "pumps[0].position must have 3 numbers"},
        {R"({"rain": [{"position": [0, 0, 0], "size": [0, 1, 1]}]})", "rain[0].size must be above 0"},
        {R"({"pedestrians": [{"route": [[0, 0, 0]]}]})", "pedestrians[0].route must have at least 2 points"},
        {R"({"instructionZones": [{"position": [0, 0, 0]}, {"position": [0, 0, 9]}]})",
         "instructionZones must hold at most one zone"},
        {R"({"traffic": [{"generator": {"pose": {"position": [0, 0, 0]}, "route": []}}]})",
         "traffic[0].generator.route must have at least 2 points"},
        {R"({"pedestrians": [{"route": [[0, 0, 0], [0, 0, 1e30]]}]})",
         "pedestrians[0].route[1] must hold numbers from -20000 to 20000"},
        {R"({"pumps": [{"position": [0, 0, 0], "size": [1, 1, 1], "yaw": 1e30}]})",
         "pumps[0].yaw must be a number from -3600 to 3600"},
        {R"({"cameraSwaps": [{"zone": {"position": [0, 0, 0]}, "height": -1e30}]})",
         "cameraSwaps[0].height must be a number from -1000 to 1000"},
    };
    fs::path dir = hvtest::freshDir("worldlayout");
    for (const BrokenFile& c : cases) {
        fs::path file = dir / "career_01.json";
        // The temporary stream closes at the end of this statement, so the text is written out
        // before loadLevel opens the file; each case overwrites the one before.
        std::ofstream(file) << c.text;
        // Taken before the load, so entries of earlier cases, which use the same file name, are
        // not counted.
        auto from = hv::Log::nextSeq();
        std::string error;
        wl::LevelPieces p = wl::loadLevel(file, &error);
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.text << " gave: " << error;
        // All five lists are checked, whichever of them held the fault.
        EXPECT_TRUE(p.pumps.empty() && p.rain.empty() && p.pedestrians.empty() && p.traffic.empty() &&
                    p.instructionZones.empty());
        int errors = 0;
        for (auto& l : hv::Log::since(from))
            if (l.level == hv::LogLevel::Error && l.text.find(file.string()) != std::string::npos) ++errors;
        EXPECT_EQ(errors, 1) << c.text;
    }
}

TEST(WorldLayout, ALevelWithoutAFileHasNoPiecesAndNoComplaint) {
    auto from = hv::Log::nextSeq();
    // Starts out non-empty, so the check below proves that loadLevel clears it.
    std::string error = "unset";
    wl::LevelPieces p = wl::loadLevel(hvtest::freshDir("worldlayout") / "career_09.json", &error);
    EXPECT_EQ(error, "");
    EXPECT_TRUE(p.pumps.empty() && p.traffic.empty());
    EXPECT_TRUE(hv::Log::since(from).empty());
}

}  // namespace
