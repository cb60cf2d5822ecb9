#include "platform/render/MipChain.h"

#include <algorithm>

namespace hv {

namespace {

// Each pixel of the half-size level averages the 2 x 2 block under it; an
// odd last row or column folds into the block beside it (a 3-wide run
// over one pixel), so no source pixel is dropped.
MipChain::Level halve(const std::uint8_t* src, int w, int h) {
    MipChain::Level out;
    out.width = std::max(1, w / 2);
    out.height = std::max(1, h / 2);
    out.rgba.resize(std::size_t(out.width) * std::size_t(out.height) * 4);
    auto span = [](int i, int n, int size) {  // first and end source index
        int first = std::min(i * 2, size - 1);
        int end = (i == n - 1) ? size : std::min(first + 2, size);
        return std::pair{first, end};
    };
    for (int y = 0; y < out.height; ++y) {
        auto [y0, y1] = span(y, out.height, h);
        for (int x = 0; x < out.width; ++x) {
            auto [x0, x1] = span(x, out.width, w);
            unsigned sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy)
                for (int sx = x0; sx < x1; ++sx)
                    for (int c = 0; c < 4; ++c) sum[c] += src[(std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4 + std::size_t(c)];
            unsigned n = unsigned((y1 - y0) * (x1 - x0));
            std::uint8_t* d = &out.rgba[(std::size_t(y) * std::size_t(out.width) + std::size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) d[c] = std::uint8_t((sum[c] + n / 2) / n);
        }
    }
    return out;
}

}  // namespace

MipChain::MipChain(const std::uint8_t* rgba, int width, int height) {
    if (!rgba || width < 1 || height < 1) return;
    const std::uint8_t* src = rgba;
    int w = width, h = height;
    while (w > 1 || h > 1) {
        m_levels.push_back(halve(src, w, h));
        src = m_levels.back().rgba.data();
        w = m_levels.back().width;
        h = m_levels.back().height;
    }
}

}  // namespace hv
