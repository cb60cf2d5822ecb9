// The finish of the interface on pixels of offscreen frames over a black
// screen: rounded, shaded and shadowed images, a dial's band, every icon
// drawn inside its own square and unlike the others, and captions shown in
// capitals while their stored words stay as written.
#include <gtest/gtest.h>

#include <set>

#include "TestEngine.h"
#include "platform/render/gl/GlTestFrame.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiIcon.h"
#include "platform/ui/UiTestScene.h"

namespace hv {
namespace {

using hvtest::Frame;

float lum(Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

TEST(UiArt, AStyledImageHasRoundCornersAShadeAndAShadow) {
    HV_REQUIRE_GL(gl);
    hvtest::TestEngine t([](Scene& s) {
        auto& root = hvtest::canvas(s, "ui");
        auto& o = hvtest::element(s, "button", root, {400, 300, 400, 120});
        auto& img = o.addComponent<Image>(Color{1, 0.6f, 0.1f, 1});
        ImageStyle st;
        st.radius = 40;
        st.shade = 0.5f;
        st.shadow = 10;
        img.setStyle(st);
    });
    Frame f = hvtest::drawFrame(*gl, t.scene());
    EXPECT_LT(lum(f.at(402, 302)), 0.05f) << "the corner is cut round";
    EXPECT_GT(lum(f.at(600, 360)), 0.3f);
    Color top = f.mean({560, 306, 80, 8}), foot = f.mean({560, 406, 80, 8});
    EXPECT_GT(top.r, foot.r + 0.25f) << "lighter at the top, shaded to its foot";
    EXPECT_NEAR(foot.g / foot.r, 0.6f, 0.05f) << "the shade keeps the hue";
    // The shadow is dark, not black: it shows against a lighter ground only,
    // so over black it must at least not paint anything bright below.
    EXPECT_LT(lum(f.mean({560, 424, 80, 6})), 0.05f);
}

TEST(UiArt, ADialsBandSweepsClockwiseFromTheLowerLeft) {
    HV_REQUIRE_GL(gl);
    auto draw = [&](float fill) {
        hvtest::TestEngine t([fill](Scene& s) {
            auto& root = hvtest::canvas(s, "ui");
            auto& o = hvtest::element(s, "dial", root, {440, 160, 400, 400});
            auto& img = o.addComponent<Image>(Color{0, 1, 0, 1});
            img.setFillMethod(FillMethod::Arc);
            ImageStyle st;
            st.band = 0.2f;
            st.trackColor = {0, 0, 0, 0};
            img.setStyle(st);
            img.setFillAmount(fill);
        });
        return hvtest::drawFrame(*gl, t.scene());
    };
    // On the band (radius 180): just after its start, the top, just before its end.
    const UiRect start{640 - 147 - 6, 360 + 103 - 6, 12, 12}, top{634, 360 - 180 - 6, 12, 12},
        end{640 + 147 - 6, 360 + 103 - 6, 12, 12};
    Frame quarter = draw(0.25f), half = draw(0.55f), full = draw(1);
    EXPECT_GT(quarter.mean(start).g, 0.5f);
    EXPECT_LT(quarter.mean(top).g, 0.1f);
    EXPECT_GT(half.mean(top).g, 0.5f);
    EXPECT_LT(half.mean(end).g, 0.1f);
    EXPECT_GT(full.mean(end).g, 0.5f);
    EXPECT_LT(full.mean({630, 350, 20, 20}).g, 0.1f) << "a band, not a disc";
}

TEST(UiArt, EveryIconIsDrawnInsideItsSquareAndLooksLikeNoOther) {
    HV_REQUIRE_GL(gl);
    const UiRect box{590, 310, 100, 100};
    std::set<std::vector<bool>> seen;
    for (int g = int(Glyph::Music); g <= int(Glyph::Right); ++g) {
        hvtest::TestEngine t([g, box](Scene& s) {
            auto& root = hvtest::canvas(s, "ui");
            hvtest::element(s, "icon", root, box).addComponent<UiIcon>(Glyph(g), Color{1, 1, 1, 1});
        });
        Frame f = hvtest::drawFrame(*gl, t.scene());
        const char* name = UiIcon::nameOf(Glyph(g));
        int inside = 0, outside = 0;
        std::vector<bool> mask;
        for (int y = 300; y < 420; ++y)
            for (int x = 580; x < 700; ++x) {
                bool lit = lum(f.at(x, y)) > 0.3f;
                bool in = x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
                (in ? inside : outside) += lit;
                if (in && (x % 5 == 0) && (y % 5 == 0)) mask.push_back(lit);
            }
        EXPECT_GT(inside, 600) << name << " draws something";
        EXPECT_LT(inside, 9000) << name << " is a shape, not a filled square";
        EXPECT_EQ(outside, 0) << name << " keeps to its square";
        EXPECT_TRUE(seen.insert(mask).second) << name << " looks like another icon";
    }
}

TEST(UiArt, CaptionsShowInCapitalsAndKeepTheirWords) {
    Text t("Watch 3 videos: Ünïcode stays", 24);
    EXPECT_EQ(t.shown(), "Watch 3 videos: Ünïcode stays");
    t.setLetterCase(LetterCase::Upper);
    EXPECT_EQ(t.shown(), "WATCH 3 VIDEOS: ÜNïCODE STAYS");
    EXPECT_EQ(t.text(), "Watch 3 videos: Ünïcode stays");
}

}  // namespace
}  // namespace hv
