/*
 * Builds small RGBA images from a per-pixel function, runs them through MipChain and checks the
 * smaller levels it yields. One test compares level sizes with a table, the other compares
 * averaged values with hand-worked ones. The source image itself is not among the levels.
 */
#include "platform/render/MipChain.h"

#include <gtest/gtest.h>

#include <utility>

using hv::MipChain;

namespace {
std::vector<std::uint8_t> image(int w, int h, std::uint8_t (*value)(int x, int y)) {
    std::vector<std::uint8_t> px;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) px.push_back(value(x, y));
    return px;
}
}  // namespace

TEST(MipChain, LevelsHalveAsGlNumbersThemDownToOnePixel) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    // Each side halves rounding down but stops at 1: 5 x 3 gives 2 x 1, and 8 x 2 stays one pixel
    // high from its first level on. A single pixel has no smaller level.
    const Case cases[] = {
        {8, 8, {{4, 4}, {2, 2}, {1, 1}}},
        {8, 2, {{4, 1}, {2, 1}, {1, 1}}},
        {5, 3, {{2, 1}, {1, 1}}},
        {1, 1, {}},
    };
    for (const Case& c : cases) {
        auto px = image(c.w, c.h, [](int, int) -> std::uint8_t { return 7; });
        MipChain chain(px.data(), c.w, c.h);
        std::vector<std::pair<int, int>> sizes;
        for (const auto& l : chain.levels()) {
            sizes.emplace_back(l.width, l.height);
            EXPECT_EQ(l.rgba.size(), std::size_t(l.width * l.height * 4));
            EXPECT_EQ(l.rgba.front(), 7) << "a flat image stays flat";
        }
        EXPECT_EQ(sizes, c.sizes) << c.w << " x " << c.h;
    }
}

TEST(MipChain, EachLevelAveragesWhatItCoversAndDropsNoRow) {
    // A checkerboard of black and white pixels halves to an even grey.
    auto board = image(4, 4, [](int x, int y) -> std::uint8_t { return (x + y) % 2 ? 255 : 0; });
    MipChain chain(board.data(), 4, 4);
    // Two black and two white pixels average 127.5, which rounds up.
    EXPECT_EQ(chain.levels()[0].rgba[0], 128);

    // The odd last column of a 3-wide image folds into the pixel beside it:
    // its white still reaches the smaller level.
    auto edge = image(3, 2, [](int x, int) -> std::uint8_t { return x == 2 ? 255 : 0; });
    MipChain folded(edge.data(), 3, 2);
    ASSERT_EQ(folded.levels()[0].width, 1);
    EXPECT_EQ(folded.levels()[0].rgba[0], 85) << "one white column of three";
}
