/*
 * Paints the truck icon by asking, for points spread over the picture, what colour lies there.
 * Each pixel averages 16 such samples, and each sample tests its point against signed distances to
 * boxes and circles, with later shapes covering earlier ones. Coordinates run from 0 to 1 whatever
 * the pixel size, so the same numbers serve every size.
 */
#include "app/GameIcon.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

struct Rgba {
    float r, g, b, a;
};

Rgba mix(Rgba a, Rgba b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Signed distances in icon units (0..1 across, y down): negative inside.
float box(float x, float y, float x0, float y0, float x1, float y1, float radius = 0) {
    float cx = (x0 + x1) * 0.5f, cy = (y0 + y1) * 0.5f;
    // The half extents shrink by the radius and the last subtraction grows the shape back, which
    // rounds the corners without moving the sides.
    float hx = (x1 - x0) * 0.5f - radius, hy = (y1 - y0) * 0.5f - radius;
    float dx = std::abs(x - cx) - hx, dy = std::abs(y - cy) - hy;
    float outside = std::hypot(std::max(dx, 0.f), std::max(dy, 0.f));
    return outside + std::min(std::max(dx, dy), 0.f) - radius;
}

float circle(float x, float y, float cx, float cy, float r) { return std::hypot(x - cx, y - cy) - r; }

// The colour of the picture at one point; alpha 0 outside the rounded square.
Rgba sample(float x, float y) {
    if (box(x, y, 0.02f, 0.02f, 0.98f, 0.98f, 0.2f) > 0) return {0, 0, 0, 0};
    const Rgba skyTop{0.20f, 0.49f, 0.83f, 1}, skyLow{0.62f, 0.83f, 0.96f, 1};
    Rgba c = mix(skyTop, skyLow, std::clamp(y / 0.7f, 0.f, 1.f));
    if (circle(x, y, 0.8f, 0.17f, 0.08f) < 0) c = {1.0f, 0.83f, 0.33f, 1};
    if (y > 0.64f) c = {0.36f, 0.62f, 0.27f, 1};  // verge
    if (y > 0.70f) c = {0.23f, 0.24f, 0.27f, 1};  // road
    // Dashes 0.12 long repeat every 0.22. The shift of 0.04 cuts the first one off at x = 0.08,
    // and the next runs from 0.18 to 0.30.
    if (y > 0.80f && y < 0.83f && std::fmod(x + 0.04f, 0.22f) < 0.12f) c = {0.96f, 0.93f, 0.8f, 1};

    const Rgba crate{0.79f, 0.54f, 0.25f, 1}, plank{0.55f, 0.35f, 0.15f, 1};
    const Rgba cab{0.95f, 0.63f, 0.09f, 1}, dark{0.13f, 0.14f, 0.17f, 1};
    // Two crates on the bed, with their planks.
    for (auto [x0, y0, x1] : {std::array<float, 3>{0.11f, 0.36f, 0.34f}, {0.36f, 0.42f, 0.57f}}) {
        float d = box(x, y, x0, y0, x1, 0.61f, 0.01f);
        // Inside a crate, the band within 0.022 of the edge is plank, and so is a strip running
        // down at 45 degrees from the top left corner.
        if (d < 0) c = d > -0.022f || std::abs((x - x0) - (y - y0)) < 0.016f ? plank : crate;
    }
    if (box(x, y, 0.08f, 0.605f, 0.64f, 0.655f) < 0) c = dark;                         // the bed
    if (box(x, y, 0.62f, 0.34f, 0.89f, 0.67f, 0.05f) < 0) c = cab;                     // the cab
    if (box(x, y, 0.71f, 0.39f, 0.85f, 0.5f, 0.02f) < 0) c = {0.8f, 0.92f, 1.0f, 1};   // the window
    if (box(x, y, 0.86f, 0.56f, 0.91f, 0.6f, 0.01f) < 0) c = {1.0f, 0.97f, 0.75f, 1};  // headlamp
    for (float wx : {0.22f, 0.47f, 0.77f}) {
        float d = circle(x, y, wx, 0.68f, 0.07f);
        // Points within 0.03 of the centre (0.07 - 0.04) are the pale hub, the rest is tyre.
        if (d < 0) c = d < -0.04f ? Rgba{0.72f, 0.74f, 0.78f, 1} : dark;
    }
    // A thin dark rim keeps the icon readable on a light background.
    if (box(x, y, 0.02f, 0.02f, 0.98f, 0.98f, 0.2f) > -0.018f) c = mix(c, dark, 0.55f);
    return c;
}

}  // namespace

GameIcon GameIcon::paint(int size) {
    GameIcon icon;
    // Zero or a negative size becomes 1, so the divisions by the size below stay defined.
    icon.size = std::max(size, 1);
    icon.rgba.resize(std::size_t(icon.size) * std::size_t(icon.size) * 4);
    // 4 x 4 samples a pixel, averaged with premultiplied alpha for clean edges.
    constexpr int kSamples = 4;
    for (int py = 0; py < icon.size; ++py) {
        for (int px = 0; px < icon.size; ++px) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    Rgba c = sample((float(px) + (float(sx) + 0.5f) / kSamples) / float(icon.size),
                                    (float(py) + (float(sy) + 0.5f) / kSamples) / float(icon.size));
                    r += c.r * c.a;
                    g += c.g * c.a;
                    b += c.b * c.a;
                    a += c.a;
                }
            }
            std::uint8_t* out = &icon.rgba[(std::size_t(py) * std::size_t(icon.size) + std::size_t(px)) * 4];
            auto byte = [](float v) { return std::uint8_t(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
            // Dividing by the summed alpha, not by 16, keeps clear samples from darkening the
            // edge: with 8 of 16 inside, the colour stays full and alpha is 0.5, stored as 128.
            out[0] = byte(a > 0 ? r / a : 0);
            out[1] = byte(a > 0 ? g / a : 0);
            out[2] = byte(a > 0 ? b / a : 0);
            out[3] = byte(a / (kSamples * kSamples));
        }
    }
    return icon;
}
