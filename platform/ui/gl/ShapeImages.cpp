/*
 * Keeps interface shapes as ready-made images, so that a steady one need not be built up from
 * layers each frame. find looks a shape up by size, colours and style, and has draw rasterise it
 * once it is asked for on a second frame. beginFrame advances the frame count, resets the frame's
 * drawing allowance and drops stale entries, so it has to run before the frame's calls to find.
 * The entry map, the age list and the pixel total describe the same images and must change
 * together.
 */
#include "platform/ui/gl/ShapeImages.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/ui/gl/ShapePainter.h"

namespace hv {

namespace {

// Straight-alpha colour, channels 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
};

// `src` over `dst`, both straight alpha: the same result as blending
// src onto dst with SRC_ALPHA, ONE_MINUS_SRC_ALPHA, kept as an image that
// is later blended the same way.
void over(Rgba& dst, const Rgba& src) {
    // Half-transparent white over opaque black gives alpha 1 and grey 0.5. The colours are divided
    // by the new alpha to stay straight.
    float a = src.a + dst.a * (1 - src.a);
    // With nothing visible the division below would be by zero.
    if (a <= 0) {
        dst = {};
        return;
    }
    auto mix = [&](float s, float d) { return (s * src.a + d * dst.a * (1 - src.a)) / a; };
    dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), a};
}

// Signed distance from a pixel centre to a rounded rectangle's edge,
// negative inside.
float roundedDistance(float px, float py, const UiRect& r, float radius) {
    // A radius beyond half the shorter side is cut back, giving a pill or a circle.
    float rad = std::clamp(radius, 0.f, std::min(r.width, r.height) * 0.5f);
    float cx = r.x + r.width * 0.5f, cy = r.y + r.height * 0.5f;
    // Measured from the centre of the corner's circle. For a 20 by 10 box of radius 4, a point 1
    // pixel right of the edge's middle has qx = 5 and qy = -1, so the result is 5 - 4 = 1.
    float qx = std::fabs(px - cx) - (r.width * 0.5f - rad);
    float qy = std::fabs(py - cy) - (r.height * 0.5f - rad);
    float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
    return outside + std::min(std::max(qx, qy), 0.f) - rad;
}

// A ramp one pixel wide: half covered on the edge itself, full from half a pixel inside, none from
// half a pixel outside.
float coverage(float distance) { return std::clamp(0.5f - distance, 0.f, 1.f); }

Rgba lerp(const Rgba& a, const Rgba& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Rgba rgba(Color c) {
    return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f),
            std::clamp(c.a, 0.f, 1.f)};
}

// Room round the body for the shadow's spread below and to the sides and
// for the smoothed edge.
struct Margins {
    int side, top, bottom;
};
// A scaled shadow of 5 gives 5 pixels at each side, 7 below and 2 above. find sizes its pixel
// budget from this and draw its image, so both must use the same margins.
Margins marginsOf(const ImageStyle& s, float scale) {
    const float d = s.shadow > 0 ? s.shadow * scale : 0.f;
    return {int(std::ceil(d * 0.5f)) + 2, 2, int(std::ceil(d)) + 2};
}

// Rounds to 8 bits per channel, so colours that differ by less share one cache entry.
std::uint32_t packed(Color c) {
    auto byte = [](float v) { return std::uint32_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return byte(c.r) | byte(c.g) << 8 | byte(c.b) << 16 | byte(c.a) << 24;
}

// The layers ShapePainter::styled draws, in its order and geometry; each
// gives a pixel's colour and coverage.
using Layer = std::function<Rgba(float x, float y)>;

Layer filled(UiRect r, float radius, Rgba top, Rgba bottom) {
    // Captures by value, since the layer is run after these arguments are gone. It divides by the
    // height, so the rectangle must not be flat.
    return [=](float x, float y) {
        Rgba c = lerp(top, bottom, std::clamp((y - r.y) / r.height, 0.f, 1.f));
        c.a *= coverage(roundedDistance(x, y, r, radius));
        return c;
    };
}

// Returned bottom first: shadow, body, gloss, outline. Lengths are multiplied by k; shade and
// gloss are proportions and are not.
std::vector<Layer> layersOf(const UiRect& r, const ImageStyle& s, Color color, float k) {
    std::vector<Layer> layers;
    const float radius = s.radius * k;
    if (s.shadow > 0) {
        // The shadow fades along with the body's own alpha.
        const Rgba shade{0, 0, 0, ShapePainter::kShadowAlpha * std::clamp(color.a, 0.f, 1.f)};
        for (int i = 0; i < ShapePainter::kShadowLayers; ++i) {
            float grow = 0;
            UiRect sh = ShapePainter::shadowLayer(r, s.shadow * k, i, &grow);
            layers.push_back(filled(sh, radius + grow, shade, shade));
        }
    }
    // The colour at the bottom edge: a shade of 0.2 leaves 80 percent of the brightness there,
    // with alpha unchanged.
    Color foot{color.r * (1 - s.shade), color.g * (1 - s.shade), color.b * (1 - s.shade), color.a};
    layers.push_back(filled(r, radius, rgba(color), rgba(foot)));
    if (s.gloss > 0) {
        UiRect top = ShapePainter::glossBand(r, k);
        // White at both ends with only the alpha falling to zero, so the band fades out without
        // tinting the body.
        float a = std::clamp(0.3f * s.gloss * color.a, 0.f, 1.f);
        if (top.width > 0 && top.height > 0)
            layers.push_back(filled(top, std::max(0.f, radius - 2 * k), {1, 1, 1, a}, {1, 1, 1, 0}));
    }
    if (s.outline > 0) {
        // A stroke centred half a pixel inside the edge, as a drawn outline is.
        UiRect path{r.x + 0.5f, r.y + 0.5f, r.width - 1, r.height - 1};
        // For a stroke of 2 pixels half is 1: full strength within 0.5 of the path, fading to
        // nothing at 1.5.
        float half = s.outline * k * 0.5f;
        Rgba line = rgba(s.outlineColor);
        layers.push_back([=](float x, float y) {
            Rgba c = line;
            c.a *= std::clamp(half + 0.5f - std::fabs(roundedDistance(x, y, path, radius)), 0.f, 1.f);
            return c;
        });
    }
    return layers;
}

}  // namespace

std::size_t ShapeImages::KeyHash::operator()(const Key& k) const {
    std::size_t h = 1469598103934665603ull;
    // Fed field by field, not as a whole struct, so that any padding bytes stay out of the hash.
    auto mix = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&k.width, sizeof k.width);
    mix(&k.height, sizeof k.height);
    mix(&k.color, sizeof k.color);
    mix(&k.outlineColor, sizeof k.outlineColor);
    // +0 for -0: equal keys hash alike.
    for (float f : {k.radius, k.shade, k.gloss, k.outline, k.shadow}) {
        f += 0.f;
        mix(&f, sizeof f);
    }
    return h;
}

// width and height are the body's; the image is larger by the margins. origin, which may be null,
// receives where the body starts inside it.
std::shared_ptr<Texture> ShapeImages::draw(int width, int height, const ImageStyle& style, Color color,
                                           float scale, Vec2* origin) {
    const Margins m = marginsOf(style, scale);
    const int w = width + 2 * m.side, h = height + m.top + m.bottom;
    const UiRect body{float(m.side), float(m.top), float(width), float(height)};
    std::vector<Layer> layers = layersOf(body, style, color, scale);
    std::vector<std::uint8_t> rgba8(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Rgba px;
            // Sampled at the pixel's centre, to match the distances. Each pixel runs through every
            // layer, which makes drawing costly and is why find limits it per frame.
            for (const Layer& layer : layers) over(px, layer(float(x) + 0.5f, float(y) + 0.5f));
            std::uint8_t* out = &rgba8[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            for (int c = 0; c < 4; ++c) {
                float v = c == 0 ? px.r : c == 1 ? px.g : c == 2 ? px.b : px.a;
                out[c] = std::uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
            }
        }
    auto image = std::make_shared<Texture>("shape", w, h);
    image->setPixels(std::move(rgba8));
    image->setWrap(Texture::Wrap::Clamp);
    // Shown pixel for pixel.
    image->setFilter(Texture::Filter::Point);
    if (origin) *origin = {body.x, body.y};
    return image;
}

void ShapeImages::beginFrame() {
    ++m_frame;
    m_drawnThisFrame = 0;
    // erase hands back the next iterator, so the loop advances by itself only when an entry stays.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        Entry& e = it->second;
        // Drawn ones keep a while; a shape not asked for again on the next
        // frame was never steady.
        bool stale = e.image ? m_frame - e.lastAsked > kKeepFrames : m_frame - e.lastAsked > 1;
        // An entry without an image, last asked for on frame 10, survives the start of frame 11
        // and goes at the start of frame 12.
        if (stale) {
            forget(e);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

// Takes the image out of the total and the age list but leaves the map entry, which the caller
// erases. Entries without an image were never counted, hence the early return.
void ShapeImages::forget(Entry& e) {
    if (!e.image) return;
    m_pixels -= std::int64_t(e.image->width()) * e.image->height();
    m_byAge.erase(e.age);
    e.image.reset();
}

// Evicts from the front of the age list, the shape asked for longest ago, until the new image
// fits. False means it cannot fit without dropping one still in use.
bool ShapeImages::makeRoom(std::int64_t pixels) {
    while (m_pixels + pixels > kBudgetPixels && !m_byAge.empty()) {
        auto oldest = m_entries.find(m_byAge.front());
        // The previous frame counts as in use, because a shape shown then may simply not have been
        // asked for yet in this one.
        if (oldest->second.lastAsked >= m_frame - 1) return false;  // in use, as is everything after it
        // Before the erase, as it needs the entry's image and its place in the age list.
        forget(oldest->second);
        m_entries.erase(oldest);
    }
    return m_pixels + pixels <= kBudgetPixels;
}

ShapeImages::Placed ShapeImages::find(const UiRect& r, const ImageStyle& s, Color color, float scale) {
    // Whole pixels, so a tiny change in size does not call for a new image.
    const int width = int(std::lround(r.width)), height = int(std::lround(r.height));
    // Tiny shapes are cheap as outlines; huge ones would crowd out the rest.
    if (width < 4 || height < 4 || std::int64_t(width) * height > kBudgetPixels / 4) return {};
    const Margins m = marginsOf(s, scale);
    if (width + 2 * m.side > Texture::kMaxSize || height + m.top + m.bottom > Texture::kMaxSize) return {};
    Key key{width,   height,  packed(color),     packed(s.outlineColor), s.radius * scale,
            s.shade, s.gloss, s.outline * scale, s.shadow * scale};
    // Leaves an existing entry untouched; a new one starts without an image and records its first
    // frame.
    auto [it, fresh] = m_entries.try_emplace(key);
    Entry& e = it->second;
    if (fresh) e.firstAsked = m_frame;
    e.lastAsked = m_frame;
    if (e.image) {
        // Moves the node to the young end without copying it, so e.age stays valid.
        m_byAge.splice(m_byAge.end(), m_byAge, e.age);
    } else {
        // Nothing is drawn on the first frame, so a shape whose size or colour changes every frame
        // never fills the cache. A refusal lasts until the entry goes stale and is dropped.
        if (e.refused || m_frame == e.firstAsked) return {};
        const std::int64_t pixels = std::int64_t(width + 2 * m.side) * (height + m.top + m.bottom);
        // The first image of a frame is let through whatever its size, or one larger than the
        // allowance would wait for ever.
        if (m_drawnThisFrame > 0 && m_drawnThisFrame + pixels > kFramePixels) return {};  // next frame
        if (!makeRoom(pixels)) {
            e.refused = true;
            return {};
        }
        e.image = draw(width, height, s, color, scale, &e.origin);
        // Must equal the width times height that forget subtracts later, or the total would drift.
        m_pixels += pixels;
        m_drawnThisFrame += pixels;
        e.age = m_byAge.insert(m_byAge.end(), key);
    }
    // Snapped to whole pixels because the image is shown without filtering. The origin is taken
    // off so that the body, not the margin, lands on the rectangle: x = 10.4 with a margin of 5
    // places the image at 5.
    const float x = std::round(r.x) - e.origin.x, y = std::round(r.y) - e.origin.y;
    return {e.image, {x, y, float(e.image->width()), float(e.image->height())}};
}

}  // namespace hv
