/*
 * Covers the decoration catalogues from asset file to finished texture: loading the authored JSON
 * files, drawing banners and poems, parsing colours, and falling back to built-in entries when a
 * file cannot be used. Loading problems show up only as log warnings, so the tests note the log
 * position before a load and search from there. Drawing is judged by counting pixels that differ
 * from the background, not by comparing with stored images.
 */
#include "decor/DecorContent.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "TestEngine.h"
#include "decor/DecorArt.h"
#include "decor/TextRaster.h"
#include "platform/render/Texture.h"

namespace fs = std::filesystem;

namespace {

// `from` is a sequence number taken before the action under test, so warnings logged earlier do
// not count.
bool warned(std::uint64_t from, const std::string& needle) {
    for (auto& l : hv::Log::since(from))
        if (l.level == hv::LogLevel::Warning && l.text.find(needle) != std::string::npos) return true;
    return false;
}

// Pixels in [x0, x1) x [y0, y1) that are not `background`.
int touched(const hv::Texture& t, hv::Color background, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += t.getPixel(x, y) != background;
    return n;
}

TEST(DecorContent, AuthoredCataloguesLoadWithATexturePerEntry) {
    hvtest::TestEngine t;
    auto from = hv::Log::nextSeq();
    auto c = DecorContent::loadFrom(DecorContent::assetFolder());
    // The fallback would also give six entries with textures, so only the absent warning shows
    // that the authored files themselves were read.
    EXPECT_FALSE(warned(from, "decoration catalogue"));
    struct Side {
        const ScriptableInt& data;
        const std::vector<std::shared_ptr<hv::Texture>>& textures;
    };
    for (const Side& s : {Side{c->banners, c->bannerTextures}, Side{c->poetry, c->poetryTextures}}) {
        ASSERT_GE(s.data.count(), 6);
        // Fatal on purpose: the loop below indexes the textures with the catalogue's positions.
        ASSERT_EQ(int(s.textures.size()), s.data.count());
        int bought = 0, used = 0;
        for (int i = 0; i < s.data.count(); ++i) {
            EXPECT_EQ(s.textures[i]->name(), s.data.bannerData[i].name);
            bought += !s.data.IsLocked(i);
            used += s.data.isUsed(i);
            if (s.data.IsLocked(i)) {
                // A locked entry priced 0 would be for sale for nothing.
                EXPECT_GT(s.data.GetPrice(i), 0);
            }
        }
        EXPECT_GE(bought, 1);  // something to equip on the first visit
        // At most one entry is equipped per catalogue; none at all is allowed.
        EXPECT_LE(used, 1);
    }
}

TEST(DecorContent, EveryArtworkLooksDifferent) {
    hvtest::TestEngine t;
    auto c = DecorContent::loadFrom(DecorContent::assetFolder());
    std::set<std::string> seen;
    // The set holds raw pixel data, so two identical pictures collapse into one element and the
    // size falls short of the number of textures.
    auto add = [&](const hv::Texture& tex) { seen.emplace(tex.pixels().begin(), tex.pixels().end()); };
    for (auto& tex : c->bannerTextures) add(*tex);
    for (auto& tex : c->poetryTextures) add(*tex);
    EXPECT_EQ(seen.size(), c->bannerTextures.size() + c->poetryTextures.size());
}

TEST(DecorContent, PoemTextIsInkedInsideTheFrame) {
    const hv::Color ink{0, 0, 0, 1}, paper{1, 1, 1, 1};
    const int w = DecorArt::kPoemWidth, h = DecorArt::kPoemHeight, f = 6;  // frame
    auto blank = DecorArt::poetry("blank", {}, ink, paper);
    auto poem =
        DecorArt::poetry("poem", {"Every mile I drive alone", "brings me one mile nearer home."}, ink, paper);
    EXPECT_EQ(blank->width(), w);
    EXPECT_EQ(touched(*blank, paper, f, f, w - f, h - f), 0);  // the frame alone
    // The top strip of 6 rows is inked over its whole width, so the count is exactly w * f.
    EXPECT_EQ(touched(*blank, paper, 0, 0, w, f), w * f);
    // Both lines are drawn: ink in the upper and in the lower half.
    EXPECT_GT(touched(*poem, paper, f, f, w - f, h / 2), 500);
    // The middle line h / 2 separates the two poem lines; if one were missing or both were drawn
    // on top of each other, one half would fall below 500 pixels.
    EXPECT_GT(touched(*poem, paper, f, h / 2, w - f, h - f), 500);
}

TEST(DecorContent, TextShrinksToStayInsideItsArea) {
    const hv::Color paper{1, 1, 1, 1};
    hv::Texture t("t", 200, 100, paper);
    // The area is given as x, y, width, height: 50 + 100 and 30 + 40 give the bounds 150 and 70
    // counted below.
    TextRaster::drawLines(t, {"A line far too long to fit into the small area given to it"}, {0, 0, 0, 1},
                          {50, 30, 100, 40}, 30.f);
    const int inside = touched(t, paper, 50, 30, 150, 70);
    // The minimum keeps the test from passing when nothing was drawn, since the comparison after
    // it would then hold as 0 == 0.
    EXPECT_GT(inside, 30);
    // Anti-aliased edges may reach one pixel beyond the area, no further.
    EXPECT_EQ(touched(t, paper, 0, 0, 200, 100), touched(t, paper, 49, 29, 151, 71));
}

TEST(DecorContent, ColoursParseOnlyInHexForm) {
    EXPECT_EQ(DecorArt::parseColor("#FF0000"), (hv::Color{1, 0, 0, 1}));
    // Eight digits carry alpha last: 0x80 is 128, so alpha is 128 / 255. Lower-case digits are
    // accepted too.
    EXPECT_EQ(DecorArt::parseColor("#00ff0080")->a, 128 / 255.f);
    // These lack the '#', have four or ten digits instead of six or eight, use a letter beyond F,
    // or are colour names.
    for (const char* bad : {"", "FF0000", "#FF00", "#GG0000", "#FF0000FF00", "red"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DecorArt::parseColor(bad));
    }
}

TEST(DecorContent, UnusableAssetFilesFallBackToBuiltInCataloguesWithAWarning) {
    hvtest::TestEngine t;
    const std::string good =
        R"({"entries":[{"name":"A","isLocked":false,"isUsed":false,"price":0,"pattern":"dots","colors":["#000000","#FFFFFF"]}]})";
    struct Case {
        std::string banners;  // empty: no file
        const char* why;
    };
    const Case cases[] = {
        {"", "missing file"},
        {"{not json", "not JSON"},
        {R"({"entries":[]})", "no entries"},
        {R"({"entries":[{"name":"A","price":"free","pattern":"dots"}]})", "price as a text"},
        {R"({"entries":[{"name":"A","price":-5,"pattern":"dots"}]})", "negative price"},
        {R"({"entries":[{"name":"A","pattern":"plaid"}]})", "unknown pattern"},
        {R"({"entries":[{"name":"A","pattern":"dots","colors":["blue"]}]})", "bad colour"},
        {R"({"entries":[{"name":"A","pattern":"dots"},{"name":"A","pattern":"dots"}]})", "repeated name"},
        {R"({"entries":[{"name":"A","isLocked":true,"isUsed":true,"pattern":"dots"}]})",
         "equipped but locked"},
        {R"({"entries":[{"name":"","pattern":"dots"}]})", "no name"},
    };
    // Each case spoils only banners.json and keeps a good poetry.json beside it, to show that the
    // two files are judged separately.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.why);
        auto dir = hvtest::freshDir("decor-assets");
        if (!k.banners.empty()) std::ofstream(dir / "banners.json") << k.banners;
        std::ofstream(dir / "poetry.json")
            << R"({"entries":[{"name":"P","isLocked":false,"lines":["a"],"colors":["#000000","#FFFFFF"]}]})";
        auto from = hv::Log::nextSeq();
        auto c = DecorContent::loadFrom(dir);
        // The warning must name the full path, so that a player's log tells which file was
        // refused.
        EXPECT_TRUE(warned(from, (dir / "banners.json").string()));
        EXPECT_GE(c->banners.count(), 6);
        EXPECT_EQ(int(c->bannerTextures.size()), c->banners.count());
        ASSERT_EQ(c->poetry.count(), 1);  // the good file beside it is used
        EXPECT_EQ(c->poetry.bannerData[0].name, "P");
    }
    // Now the other way round: a usable one-entry banners file with poetry.json missing. The count
    // of 1 shows the file was used, as the built-in catalogue has at least 6.
    auto dir = hvtest::freshDir("decor-assets");
    std::ofstream(dir / "banners.json") << good;
    auto from = hv::Log::nextSeq();
    auto c = DecorContent::loadFrom(dir);
    EXPECT_EQ(c->banners.count(), 1);
    EXPECT_TRUE(warned(from, (dir / "poetry.json").string()));  // missing: built in
    EXPECT_GE(c->poetry.count(), 6);
}

TEST(DecorContent, SharedContentLastsAsLongAsItsEngine) {
    {
        hvtest::TestEngine t;
        auto& c = DecorContent::shared();
        // Entry 1 is locked as authored, so its unlocked state can only come from this call.
        c.banners.SetLockedUnlocked(1);
        EXPECT_EQ(&DecorContent::shared(), &c);
        EXPECT_FALSE(DecorContent::shared().banners.IsLocked(1));  // kept between menu visits
    }
    // The first engine is gone by now; content kept in a plain static would still show entry 1
    // unlocked here.
    hvtest::TestEngine next;
    EXPECT_TRUE(DecorContent::shared().banners.IsLocked(1));  // a new run starts from the authored state
}

}  // namespace
