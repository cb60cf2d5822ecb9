#pragma once

#include <cstdint>
#include <vector>

namespace hv {

// The smaller levels of an RGBA8 image, each half the one before (sizes
// rounded down, never below 1, as GL numbers them), down to 1 x 1. Made on
// the processor: a software GL driver makes them by drawing, which costs
// it a shader compile and a pass per level.
class MipChain {
public:
    struct Level {
        int width = 0, height = 0;
        std::vector<std::uint8_t> rgba;
    };
    // `rgba` holds width x height x 4 bytes; level 0 itself is not copied.
    MipChain(const std::uint8_t* rgba, int width, int height);
    const std::vector<Level>& levels() const { return m_levels; }  // level 1 first

private:
    std::vector<Level> m_levels;
};

}  // namespace hv
