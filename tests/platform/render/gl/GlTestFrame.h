#pragma once
// Offscreen GL for pixel tests: one backend for the whole test program (a
// context is slow to make on a software renderer), and a frame read back as
// RGBA rows from the top. Tests skip, saying why, where no GL 3.3 context
// can be made.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/gl/GlRenderBackend.h"
#include "platform/ui/UiRect.h"

namespace hvtest {

struct Frame {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;

    hv::Color at(int x, int y) const {
        const std::uint8_t* p = &rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
        return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, 1};
    }
    // Mean colour over a rectangle of pixels.
    hv::Color mean(hv::UiRect r) const {
        double s[3] = {0, 0, 0};
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                hv::Color c = at(x, y);
                s[0] += c.r, s[1] += c.g, s[2] += c.b;
                ++n;
            }
        if (n == 0) return {0, 0, 0, 1};
        return {float(s[0] / n), float(s[1] / n), float(s[2] / n), 1};
    }
    // Pixels within the rectangle that differ from `other` by more than `tol`
    // in some channel (0..255).
    int differing(const Frame& other, hv::UiRect r, int tol = 8) const {
        int n = 0;
        for (int y = int(r.y); y < int(r.y + r.height); ++y)
            for (int x = int(r.x); x < int(r.x + r.width); ++x) {
                std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(rgba[i + c]) - int(other.rgba[i + c])) > tol) {
                        ++n;
                        break;
                    }
            }
        return n;
    }
};

// The shared offscreen backend, or nullptr with `why` set.
hv::GlRenderBackend* offscreenBackend(std::string& why);
// Draws the scene (advancing water and weather by dt) and reads it back.
Frame drawFrame(hv::GlRenderBackend& gl, const hv::Scene& scene, float dt = 0);

}  // namespace hvtest

// Skips the test when no offscreen GL context can be had; else `gl` is set.
#define HV_REQUIRE_GL(gl)                                        \
    std::string hvGlWhy;                                         \
    hv::GlRenderBackend* gl = hvtest::offscreenBackend(hvGlWhy); \
    if (!gl) GTEST_SKIP() << "no offscreen OpenGL 3.3 context: " << hvGlWhy
