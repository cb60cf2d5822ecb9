// The menu's content file: the shipped file is complete, and a file that is
// missing or does not fit gives the built-in menu with one error line.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "TestEngine.h"
#include "platform/vehicle/TruckBuilds.h"
#include "scenes/menu/MenuAssets.h"

namespace {

using menuassets::loadMenuConfig;

TEST(MenuAssets, TheShippedFileLoadsWithoutFault) {
    std::string error = "unset";
    auto c = loadMenuConfig(menuassets::menuConfigPath(), &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(c.careerLevels, 15);
    EXPECT_EQ(c.timeTrialLevels, 15);
    EXPECT_EQ(c.parkingLevels, 12);
    EXPECT_EQ(c.loadingDots, 3);
    EXPECT_EQ(c.links.shareSubject, "Haulvarn");
    EXPECT_EQ(c.links.storePage.rfind("https://", 0), 0u);
}

// The showroom's camera, circling at the distance its pose gives, sees the
// longest truck whole from every side: the truck's ends, at its nearest
// from the side, stay inside the part of the view that the side buttons
// leave free (a sixth of the width at each edge), on every screen from 4:3
// to 21:9 (narrower ones keep the 16:9 width, Camera::fieldOfViewFor).
TEST(MenuAssets, TheShowroomCameraFramesEveryTruckWhole) {
    auto c = loadMenuConfig(menuassets::menuConfigPath());
    const auto& s = c.showroom;
    const float halfWide = std::atan(std::tan(s.fieldOfView * 3.14159265f / 360.f) * 16.f / 9.f);
    for (int n = 1; n <= 4; ++n) {
        const hv::TruckBuild& truck = hv::TruckBuilds::shared().get(n);
        float nearest = s.orbitRadius() - truck.width / 2;
        float halfSeen = std::atan(truck.length / 2 / nearest);
        EXPECT_LT(std::tan(halfSeen), std::tan(halfWide) * (1 - 1 / 3.f)) << "truck " << n;
        // And its cab under the view's top edge.
        float up = std::atan((truck.cabHeight - s.target[1]) / nearest);
        EXPECT_LT(up, s.fieldOfView * 3.14159265f / 360.f) << "truck " << n;
    }
}

TEST(MenuAssets, AFileThatDoesNotFitGivesTheBuiltInMenuAndSaysWhy) {
    struct Case {
        const char* why;
        const char* text;  // nullptr: no file
    };
    const Case cases[] = {
        {"missing file", nullptr},
        {"not JSON", "{ \"loadingDots\": "},
        {"a member of the wrong type", R"({"loadingDots": "three"})"},
        {"a level count the gameplay scene does not know", R"({"careerLevels": 16})"},
        {"a point with two numbers", R"({"showroom": {"target": [0, 1]}})"},
        {"a camera circling through the side walls",
         R"({"showroom": {"resetPosition": [9.7, 4.6, -11.4], "courtyard": [24, 8, 38]}})"},
        {"a camera circling through the back wall",
         R"({"showroom": {"resetPosition": [9.7, 4.6, -11.4], "courtyard": [40, 8, 24]}})"},
    };
    hvtest::TestEngine t;  // for the log
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        auto dir = hvtest::freshDir("menu-assets");
        std::string path = (dir / "menu.json").string();
        if (c.text) std::ofstream(path) << c.text;
        std::uint64_t from = hv::Log::nextSeq();
        std::string error;
        auto config = loadMenuConfig(path, &error);
        EXPECT_NE(error, "");
        menuassets::MenuConfig defaults;
        EXPECT_EQ(config.careerLevels, defaults.careerLevels);
        EXPECT_EQ(config.loadingDots, defaults.loadingDots);
        EXPECT_EQ(config.showroom.target, defaults.showroom.target);
        int errors = 0;
        for (auto& l : hv::Log::since(from))
            if (l.level == hv::LogLevel::Error && l.text.find(path) != std::string::npos) ++errors;
        EXPECT_EQ(errors, 1);
    }
}

TEST(MenuAssets, AFileMayGiveOnlySomeMembers) {
    auto dir = hvtest::freshDir("menu-assets");
    std::string path = (dir / "menu.json").string();
    std::ofstream(path) << R"({"loadingDots": 5, "links": {"shareSubject": "Truck night"}})";
    std::string error = "unset";
    auto c = loadMenuConfig(path, &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(c.loadingDots, 5);
    EXPECT_EQ(c.links.shareSubject, "Truck night");
    EXPECT_EQ(c.parkingLevels, 12);
}

}  // namespace
