/*
 * Paints the scenery's surface textures from noise instead of image files. Each pixel function
 * fills a float Image, layering tone, stones, wear and paint in an order where later layers cover
 * or multiply earlier ones, and then converts it to four bytes a pixel. The randomness is a hash
 * of coordinates and fixed seeds, so the same size gives the same picture on every run, and
 * changing a seed changes the look. Image coordinates wrap, so shapes that cross a border carry on
 * at the opposite side and the tiles join. The public methods go through once, which keeps one
 * shared texture for each.
 */
#include "scenes/scenery/SceneryTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/render/Texture.h"

namespace scenery {

namespace {

using Bytes = std::vector<std::uint8_t>;

// Shifts and multiplications spread each input bit over the whole word, so neighbouring
// coordinates give unrelated values. Unsigned overflow is relied on. Zero maps to zero.
std::uint32_t mixBits(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}
// Keeps 24 bits, which a float holds exactly, and divides by 2^24 - 1, so both 0 and 1 can occur.
// Code that scales the result to a width can therefore land one past the last pixel and needs
// Image::at to wrap it. b is hashed before it meets a, so (a, b) and (b, a) are not tied together.
float random01(std::uint32_t a, std::uint32_t b, std::uint32_t seed) {
    return float(mixBits(a * 0x9e3779b9u ^ mixBits(b + seed * 0x85ebca6bu)) & 0xffffff) / 16777215.f;
}

// Value noise that tiles over px x py lattice cells, 0..1.
float tiled(float x, float y, int px, int py, std::uint32_t seed) {
    // floor rather than a plain cast, so that -0.5 belongs to cell -1 and the fraction stays
    // between 0 and 1.
    int ix = int(std::floor(x)), iy = int(std::floor(y));
    float fx = x - float(ix), fy = y - float(iy);
    // Eases the fraction so the slope is zero at cell borders; plain linear blending would show
    // the lattice as creases.
    fx = fx * fx * (3 - 2 * fx);
    fy = fy * fy * (3 - 2 * fy);
    // Wraps the lattice corners, which is what makes the noise tile: with px = 12, column 12 reads
    // column 0 and column -1 reads column 11. The second modulo is there because % keeps the sign
    // of a negative number.
    auto v = [&](int a, int b) {
        return random01(std::uint32_t(((a % px) + px) % px), std::uint32_t(((b % py) + py) % py), seed);
    };
    float a = v(ix, iy), b = v(ix + 1, iy), c = v(ix, iy + 1), d = v(ix + 1, iy + 1);
    return (a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy;
}

// Octaves of tiling noise over the unit square (u, v), cellsU x cellsV
// lattice cells at the first octave; 0..1.
float tiledFbm(float u, float v, int cellsU, int cellsV, int octaves, std::uint32_t seed) {
    // The cell count and the tiling period double together, so each octave still closes over the
    // unit square. Three octaves weigh 1, 0.5 and 0.25, and dividing by 1.75 brings the sum back
    // to 0..1. octaves must be at least 1, or this divides zero by zero.
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        int pu = cellsU << o, pv = cellsV << o;
        sum += amp * tiled(u * float(pu), v * float(pv), pu, pv, seed + std::uint32_t(o) * 31u);
        norm += amp;
        amp *= 0.5f;
    }
    return sum / norm;
}

// A float picture with one plane per channel, starting black. Values may leave 0..1 while layers
// are added and are clamped only in bytes(). w and h must stay declared before the planes, whose
// sizes are computed from them.
struct Image {
    int w, h;
    std::vector<float> r, g, b;
    Image(int width, int height)
        : w(width), h(height), r(std::size_t(w * h)), g(std::size_t(w * h)), b(std::size_t(w * h)) {}
    // Wraps both axes, negatives included: in a 256-wide image x = -1 is column 255 and x = 256 is
    // column 0. The drawing code counts on this and does not clip at the borders.
    std::size_t at(int x, int y) const {
        return std::size_t(((y % h) + h) % h) * std::size_t(w) + std::size_t(((x % w) + w) % w);
    }
    void set(int x, int y, float cr, float cg, float cb) {
        std::size_t i = at(x, y);
        r[i] = cr, g[i] = cg, b[i] = cb;
    }
    // Multiplies what is already there, so repeated calls compound: two at 0.6 leave 0.36.
    void scale(int x, int y, float k) {
        std::size_t i = at(x, y);
        r[i] *= k, g[i] *= k, b[i] *= k;
    }
    void blend(int x, int y, float cr, float cg, float cb, float a) {
        std::size_t i = at(x, y);
        r[i] += (cr - r[i]) * a, g[i] += (cg - g[i]) * a, b[i] += (cb - b[i]) * a;
    }
    Bytes bytes() const {
        Bytes out(std::size_t(w * h) * 4);
        // Clamps before the cast, since converting an out-of-range float to a byte is undefined,
        // and adds 0.5 to round to nearest: 0.72 becomes 184.
        auto q = [](float v) { return std::uint8_t(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
        for (std::size_t i = 0; i < r.size(); ++i) {
            out[4 * i] = q(r[i]), out[4 * i + 1] = q(g[i]), out[4 * i + 2] = q(b[i]), out[4 * i + 3] = 255;
        }
        return out;
    }
};

// Pebbles: shaded discs, lit from the top left.
void pebbles(Image& img, int count, float rMin, float rMax, float base, float spread, std::uint32_t seed,
             float x0 = 0, float x1 = 1, bool channelOnly = false, int channel = 0) {
    // The numbers 1 to 4 pick independent random values for stone k: place across, place down,
    // radius and tone. Later stones cover earlier ones. rMin must be above 0 because the radius is
    // a divisor.
    for (int k = 0; k < count; ++k) {
        float cx = (x0 + (x1 - x0) * random01(std::uint32_t(k), 1, seed)) * float(img.w);
        float cy = random01(std::uint32_t(k), 2, seed) * float(img.h);
        float rad = rMin + (rMax - rMin) * random01(std::uint32_t(k), 3, seed);
        float tone = base + spread * (random01(std::uint32_t(k), 4, seed) - 0.5f);
        // The box reaches a pixel beyond the disc and may pass the image border, where at() wraps
        // it. x0 and x1 bound only the centres, so a stone can spill past them by its radius.
        for (int y = int(cy - rad - 1); y <= int(cy + rad + 1); ++y)
            for (int x = int(cx - rad - 1); x <= int(cx + rad + 1); ++x) {
                float dx = (float(x) - cx) / rad, dy = (float(y) - cy) / rad, d = dx * dx + dy * dy;
                if (d > 1) continue;
                // dx + dy is negative towards the top left, which brightens that side. The factor
                // is 1.05 at the centre, about 1.03 on the top left rim and about 0.67 on the
                // bottom right.
                float light = tone * (1.05f - 0.25f * (dx + dy) * 0.5f - 0.2f * d);
                // Writes one channel and leaves the other two alone, so separate patterns can
                // share an image.
                if (channelOnly) {
                    std::vector<float>& ch = channel == 0 ? img.r : channel == 1 ? img.g : img.b;
                    ch[img.at(x, y)] = light;
                } else {
                    img.set(x, y, light, light * 0.97f, light * 0.93f);
                }
            }
    }
}

// Packs three independent grey patterns into one image: grass in red, soil in green and stone in
// blue. The result is not a colour picture, and each later layer must touch its own channel only.
Bytes grain(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = float(x) / float(w), v = float(y) / float(h);
            std::size_t i = img.at(x, y);
            float speck = random01(std::uint32_t(x), std::uint32_t(y), 11) - 0.5f;
            img.r[i] = 0.72f + 0.22f * tiledFbm(u, v, 12, 12, 3, 3) + 0.12f * speck;
            img.g[i] = 0.7f + 0.24f * tiledFbm(u, v, 6, 6, 4, 5) + 0.08f * speck;
            img.b[i] = 0.55f + 0.1f * tiledFbm(u, v, 10, 10, 2, 7);
        }
    // Blades of grass: short light and dark strokes.
    for (int k = 0; k < w * h / 40; ++k) {
        float x = random01(std::uint32_t(k), 5, 21) * float(w),
              y = random01(std::uint32_t(k), 6, 21) * float(h);
        float len = 2 + 4 * random01(std::uint32_t(k), 7, 21),
              lean = random01(std::uint32_t(k), 8, 21) - 0.5f;
        float tone = random01(std::uint32_t(k), 9, 21) < 0.5f ? 0.62f : 1.0f;
        // Walks up from the root one row a step, shifting sideways by at most half a pixel each
        // time. Strokes are 2 to 6 pixels long and wrap at the borders.
        for (int s = 0; s < int(len); ++s) img.r[img.at(int(x + lean * float(s)), int(y - float(s)))] = tone;
    }
    // Earth: small stones in the soil.
    pebbles(img, w * h / 300, 0.8f, 1.8f, 0.95f, 0.2f, 33, 0, 1, true, 1);
    // Stone: packed gravel.
    pebbles(img, w * h / 18, 1.2f, 3.2f, 0.85f, 0.35f, 44, 0, 1, true, 2);
    return img.bytes();
}

// Gives a dark grey from 0.265 to 0.385: the base of 0.3, up to 0.05 of coarse noise and 0.035 of
// speck either way. repeatsU must be at least 0.125, or the cell count becomes 0 and the noise
// takes a modulo by zero.
float asphaltTone(int x, int y, int w, int h, float repeatsU, std::uint32_t seed) {
    float u = float(x) / float(w), v = float(y) / float(h);
    float speck = random01(std::uint32_t(x), std::uint32_t(y), seed) - 0.5f;
    float coarse = tiledFbm(u, v, int(8 * repeatsU), 8, 3, seed + 1);
    return 0.3f + 0.05f * coarse + 0.07f * speck;
}

// Cracks and repair patches over an asphalt area [u0, u1].
void wear(Image& img, float u0, float u1, std::uint32_t seed) {
    int w = img.w, h = img.h;
    for (int k = 0; k < 6; ++k) {
        // Patches are 10 to 40 pixels wide and 20 to 80 high. They stop at u1 across the image but
        // wrap lengthwise, so one that crosses the end carries on at the start of the next repeat.
        int x0 = int((u0 + (u1 - u0) * random01(std::uint32_t(k), 1, seed)) * float(w));
        int y0 = int(random01(std::uint32_t(k), 2, seed) * float(h));
        int pw = 10 + int(30 * random01(std::uint32_t(k), 3, seed)),
            ph = 20 + int(60 * random01(std::uint32_t(k), 4, seed));
        float k2 = random01(std::uint32_t(k), 5, seed) < 0.5f ? 0.82f : 1.12f;
        for (int y = y0; y < y0 + ph; ++y)
            for (int x = x0; x < std::min(x0 + pw, int(u1 * float(w))); ++x) img.scale(x, y, k2);
    }
    for (int k = 0; k < 14; ++k) {
        float x = (u0 + (u1 - u0) * random01(std::uint32_t(k), 6, seed)) * float(w);
        float y = random01(std::uint32_t(k), 7, seed) * float(h);
        float dx = random01(std::uint32_t(k), 8, seed) - 0.5f,
              dy = random01(std::uint32_t(k), 9, seed) - 0.5f;
        // The crack is a random walk: the heading gets a small nudge each step, so it bends
        // instead of jumping. The 0.3 floor on the length keeps the division away from zero. The
        // offsets 10 and 60 keep the two nudges on separate random values, which holds for up to
        // 50 steps.
        for (int s = 0; s < 40; ++s) {
            img.scale(int(x), int(y), 0.6f);
            dx += (random01(std::uint32_t(k), std::uint32_t(s + 10), seed) - 0.5f) * 0.6f;
            dy += (random01(std::uint32_t(k), std::uint32_t(s + 60), seed) - 0.5f) * 0.6f;
            float len = std::max(0.3f, std::hypot(dx, dy));
            x += dx / len, y += dy / len;
        }
    }
}

// Paint on the road, worn where the wheels run and in flecks.
void paint(Image& img, float u0, float u1, float v0, float v1, std::uint32_t seed, float r = 0.93f,
           float g = 0.93f, float b = 0.88f) {
    int w = img.w, h = img.h;
    // Columns are rounded outwards so that thin lines keep their width: 0.492 to 0.508 of 256
    // pixels covers columns 125 to 130.
    for (int y = int(v0 * float(h)); y < int(v1 * float(h)); ++y)
        for (int x = int(u0 * float(w)); x < int(std::ceil(u1 * float(w))); ++x) {
            // Opacity runs from 0.57 to 0.92, so some asphalt shows through. The period of 1 << 20
            // cells is far larger than the image, so the flecks do not repeat within it.
            float a = 0.92f - 0.35f * random01(std::uint32_t(x), std::uint32_t(y), seed) *
                                  tiled(float(x) / 8.f, float(y) / 8.f, 1 << 20, 1 << 20, seed);
            img.blend(x, y, r, g, b, a);
        }
}

// Overwrites its columns, so anything meant to lie on the asphalt must be painted afterwards.
void asphaltStrip(Image& img, float u0, float u1, std::uint32_t seed) {
    for (int y = 0; y < img.h; ++y)
        for (int x = int(u0 * float(img.w)); x < int(u1 * float(img.w)); ++x) {
            float t = asphaltTone(x, y, img.w, img.h, 1, seed);
            img.set(x, y, t * 0.98f, t, t * 1.05f);
        }
    // Darker, smoother bands where the wheels run, two a lane.
    for (float c : {0.27f, 0.39f, 0.61f, 0.73f}) {
        // The band's centre is a fraction of the strip, but its half width of 0.05 is a fraction
        // of the whole image. Darkening is 12% at the centre and fades to nothing at the sides.
        float mid = u0 + (u1 - u0) * c;
        for (int y = 0; y < img.h; ++y)
            for (int x = int((mid - 0.05f) * float(img.w)); x < int((mid + 0.05f) * float(img.w)); ++x) {
                float d = std::fabs(float(x) / float(img.w) - mid) / 0.05f;
                img.scale(x, y, 1 - 0.12f * (1 - d * d));
            }
    }
    // Comes last because wear multiplies existing tones; set() above would wipe it out.
    wear(img, u0, u1, seed + 9);
}

void gravelVerge(Image& img, float u0, float u1, std::uint32_t seed) {
    for (int y = 0; y < img.h; ++y)
        for (int x = int(u0 * float(img.w)); x < int(std::ceil(u1 * float(img.w))); ++x) {
            float n = 0.55f + 0.1f * (random01(std::uint32_t(x), std::uint32_t(y), seed) - 0.5f);
            img.set(x, y, n * 1.08f, n, n * 0.86f);
        }
    // The count follows the verge's area, about one stone per 14 pixels, so density stays the same
    // if the size or width changes.
    pebbles(img, int(float(img.w * img.h) * (u1 - u0) / 14), 1, 2.5f, 0.62f, 0.3f, seed + 3, u0, u1);
}

Bytes countryRoadPixels(int w, int h) {
    Image img(w, h);
    const float e = SceneryTextures::kEdgeU;
    // The verges go first because their stones can spill inwards, and the asphalt then covers the
    // spill. The paint must follow the asphalt.
    gravelVerge(img, 0, e, 61);
    gravelVerge(img, 1 - e, 1, 62);
    asphaltStrip(img, e, 1 - e, 63);
    paint(img, e + 0.018f, e + 0.034f, 0, 1, 64);
    paint(img, 1 - e - 0.034f, 1 - e - 0.018f, 0, 1, 65);
    // The dash fills the first 36% of the length, 184 of 512 rows, and the rest is the gap;
    // repeating the texture along the road makes the dashed line.
    paint(img, 0.492f, 0.508f, 0, 0.36f, 66);
    return img.bytes();
}

Bytes townRoadPixels(int w, int h) {
    Image img(w, h);
    const float e = SceneryTextures::kEdgeU;
    asphaltStrip(img, e, 1 - e, 71);
    paint(img, 0.492f, 0.508f, 0, 0.45f, 72);
    // Paving slabs for the kerbs and pavements.
    for (float side : {0.f, 1 - e})
        for (int y = 0; y < h; ++y)
            for (int x = int(side * float(w)); x < int((side + e) * float(w)); ++x) {
                float n = 0.78f + 0.06f * (random01(std::uint32_t(x), std::uint32_t(y), 73) - 0.5f);
                bool joint = y % 24 == 0 || (x - int(side * float(w))) % 10 == 0;
                float slab = 0.96f + 0.08f * random01(std::uint32_t(x / 10), std::uint32_t(y / 24), 74);
                // Joint pixels drop to 72% of the tone, while the others vary by up to 4% either
                // way.
                n *= joint ? 0.72f : slab;
                img.set(x, y, n, n * 0.98f, n * 0.94f);
            }
    return img.bytes();
}

Bytes dirtPixels(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = float(x) / float(w), v = float(y) / float(h);
            float n = 0.48f + 0.12f * tiledFbm(u, v, 6, 12, 4, 81) +
                      0.06f * (random01(std::uint32_t(x), std::uint32_t(y), 82) - 0.5f);
            // Two ruts, packed and darker; grass along the crown and edges.
            float rut = 0;
            // Each rut is a ridge function, 1 at its centre and 0 from 0.07 away. At u = 0.365 rut
            // is 0.5, and squaring it darkens the earth by 3.75%, against 15% at the centre.
            for (float c : {0.33f, 0.67f}) rut = std::max(rut, 1 - std::min(1.f, std::fabs(u - c) / 0.07f));
            n *= 1 - 0.15f * rut * rut;
            // Full at the crown and gone 0.06 to either side, then rising again over the outer
            // tenth at each border.
            float grassy = std::max(1 - std::min(1.f, std::fabs(u - 0.5f) / 0.06f),
                                    std::max(0.f, (std::fabs(u - 0.5f) - 0.4f) * 10));
            // The noise threshold breaks the grass into patches instead of even stripes.
            grassy *= tiledFbm(u, v, 8, 16, 2, 83) > 0.45f ? 1.f : 0.3f;
            img.set(x, y, n * 1.1f, n * 0.92f, n * 0.7f);
            img.blend(x, y, 0.36f, 0.5f, 0.22f, std::clamp(grassy, 0.f, 1.f) * 0.8f);
        }
    // Drawn after the grass so that stones lie on top of it.
    pebbles(img, w * h / 90, 0.8f, 2, 0.6f, 0.3f, 84);
    return img.bytes();
}

Bytes asphaltPixels(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float t = asphaltTone(x, y, w, h, 1, 91);
            img.set(x, y, t * 0.98f, t, t * 1.05f);
        }
    wear(img, 0, 1, 92);
    return img.bytes();
}

Bytes concretePixels(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = float(x) / float(w), v = float(y) / float(h);
            // The joints below use w / 2 and h / 2 as divisors, so both sizes must be at least 2.
            // At 256 they fall on pixels 0, 1, 128 and 129.
            float n = 0.7f + 0.08f * tiledFbm(u, v, 4, 4, 4, 101) +
                      0.05f * (random01(std::uint32_t(x), std::uint32_t(y), 102) - 0.5f);
            // Two slabs each way, with sawn joints.
            if (x % (w / 2) < 2 || y % (h / 2) < 2) n *= 0.7f;
            float stain = tiledFbm(u, v, 3, 3, 2, 103);
            if (stain > 0.62f) n *= 0.9f;
            img.set(x, y, n, n * 0.99f, n * 0.96f);
        }
    return img.bytes();
}

Bytes ripplePixels(int w, int h) {
    Image img(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float u = float(x) / float(w), v = float(y) / float(h);
            // The two noises are stretched along different axes, and the 0.37 shift does not break
            // the tiling because the lattice wraps.
            float a = tiledFbm(u, v, 4, 8, 3, 111), b = tiledFbm(u + 0.37f, v, 8, 4, 2, 112);
            // Bright lines form where the noises are equal and vanish once they differ by a third.
            // A difference of 0.1 gives 0.7, squared to 0.49, and so a tone of 0.745.
            float ridge = 1 - std::fabs(a - b) * 3;
            float n = 0.5f + 0.5f * std::clamp(ridge, 0.f, 1.f) * std::clamp(ridge, 0.f, 1.f);
            img.set(x, y, n, n, n);
        }
    return img.bytes();
}

// One lock serves all slots, and the slot is tested while it is held, so two threads asking first
// still share one texture. Name, size and generator matter only on the call that fills the slot.
std::shared_ptr<hv::Texture> once(std::shared_ptr<hv::Texture>& slot, const char* name, int w, int h,
                                  hv::Texture::Generator make) {
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);
    if (!slot) slot = hv::Texture::generated(name, w, h, std::move(make));
    return slot;
}

}  // namespace

// The static slot keeps the texture for the life of the program. Each method needs its own;
// sharing one would return whichever picture was made first.
std::shared_ptr<hv::Texture> SceneryTextures::groundGrain() {
    static std::shared_ptr<hv::Texture> t;
    return once(t, "groundGrain", 256, 256, grain);
}
// Twice as long as wide, so that the dash and its gap have room along the road.
std::shared_ptr<hv::Texture> SceneryTextures::countryRoad() {
    static std::shared_ptr<hv::Texture> t;
    return once(t, "countryRoad", 256, 512, countryRoadPixels);
}
std::shared_ptr<hv::Texture> SceneryTextures::townRoad() {
    static std::shared_ptr<hv::Texture> t;
    return once(t, "townRoad", 256, 512, townRoadPixels);
}
std::shared_ptr<hv::Texture> SceneryTextures::dirtTrack() {
    static std::shared_ptr<hv::Texture> t;
    return once(t, "dirtTrack", 128, 256, dirtPixels);
}
std::shared_ptr<hv::Texture> SceneryTextures::asphalt() {
    static std::shared_ptr<hv::Texture> t;
    return once(t, "asphalt", 256, 256, asphaltPixels);
}
std::shared_ptr<hv::Texture> SceneryTextures::concrete() {
    static std::shared_ptr<hv::Texture> t;
    return once(t, "concrete", 256, 256, concretePixels);
}

std::shared_ptr<hv::Texture> SceneryTextures::ripples() {
    static std::shared_ptr<hv::Texture> t;
    return once(t, "ripples", 128, 128, ripplePixels);
}

}  // namespace scenery
