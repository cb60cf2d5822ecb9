// The menu's content file: the shipped file is complete, and a file that is
// missing or does not fit gives the built-in menu with one error line.
#include <gtest/gtest.h>

#include <fstream>

#include "TestEngine.h"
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
