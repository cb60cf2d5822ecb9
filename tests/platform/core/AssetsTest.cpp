/*
 * Checks how the game's data folder is found: the order of the places tried around a program's
 * folder, the real look-up from this test program, and the environment variable that overrides
 * both. Tests that call root() first hold an AssetsOverride, so a variable set in the developer's
 * shell can't change their result.
 */
#include "platform/core/Assets.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace fs = std::filesystem;

namespace {

// Sets HAULVARN_ASSETS for one test and restores what was there.
class AssetsOverride {
public:
    explicit AssetsOverride(const char* value) {
        if (const char* old = std::getenv("HAULVARN_ASSETS")) m_old = old;
        // Kept apart from the text, so that a variable set to nothing is put back as empty rather
        // than removed.
        m_had = std::getenv("HAULVARN_ASSETS") != nullptr;
        if (value)
            setenv("HAULVARN_ASSETS", value, 1);
        else
            unsetenv("HAULVARN_ASSETS");
    }
    ~AssetsOverride() {
        if (m_had)
            setenv("HAULVARN_ASSETS", m_old.c_str(), 1);
        else
            unsetenv("HAULVARN_ASSETS");
    }

private:
    std::string m_old;
    bool m_had = false;
};

}  // namespace

TEST(Assets, AnInstalledPlaceComesBeforeABuildTreeLink) {
    auto places = hv::Assets::candidates("/opt/game/bin");
    ASSERT_EQ(places.size(), 3u);
    // Normalised as text only, so the places need not exist on disk.
    EXPECT_EQ(places[0].lexically_normal(), fs::path("/opt/game/share/haulvarn"));
    EXPECT_EQ(places[1].lexically_normal(), fs::path("/opt/game/bin/assets"));
    EXPECT_EQ(places[2].lexically_normal(), fs::path("/opt/game/assets"));
}

TEST(Assets, ATestProgramFindsTheBuildTreesAssetsFromItsOwnFolder) {
    AssetsOverride none(nullptr);
    fs::path root = hv::Assets::root();
    EXPECT_TRUE(fs::is_regular_file(root / "menu.json")) << root;
    EXPECT_TRUE(fs::is_directory(root / "levels")) << root;
    EXPECT_EQ(hv::Assets::file("levels/career_01.json"), root / "levels/career_01.json");
    EXPECT_TRUE(fs::exists(hv::Assets::programFolder())) << hv::Assets::programFolder();
}

TEST(Assets, TheEnvironmentOverridesEveryLookUp) {
    AssetsOverride other("/somewhere/else");
    EXPECT_EQ(hv::Assets::root(), fs::path("/somewhere/else"));
    EXPECT_EQ(hv::Assets::file("trucks.json"), fs::path("/somewhere/else/trucks.json"));
    // Nested overrides unwind in reverse: this one puts back "/somewhere/else", then the outer one
    // restores the original. Set but empty must not yield an empty root.
    AssetsOverride empty("");
    EXPECT_NE(hv::Assets::root(), fs::path(""));
}
