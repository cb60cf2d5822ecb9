/*
 * Paints the decoration textures as RGBA bytes. A banner picks a palette colour for every pixel
 * from its position, then gets a frame on top; a poem starts as a paper-coloured page, gets its
 * frame, and then its text. Both are handed to Texture::onDemand as a function that captures its
 * inputs by value, since it may run after the caller's arguments are gone. Colour texts become
 * colours in parseColor, which reports bad input by returning nothing.
 */
#include "decor/DecorArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "decor/TextRaster.h"
#include "platform/render/Texture.h"

namespace {

constexpr float kPi = 3.14159265358979f;

// The remainder of a negative number is negative in C++, so m is added and the remainder taken
// again: wrap(-3, 32) goes -3, 29, 29. m must be positive.
int wrap(int v, int m) { return ((v % m) + m) % m; }

enum class Pattern { Stripes, Chevrons, Checker, Diamonds, Sunburst, Waves, Dots };

// These names must match patterns(): a name added only there would pass isPattern() and still draw
// as stripes.
Pattern patternNamed(const std::string& name) {
    if (name == "chevrons") return Pattern::Chevrons;
    if (name == "checker") return Pattern::Checker;
    if (name == "diamonds") return Pattern::Diamonds;
    if (name == "sunburst") return Pattern::Sunburst;
    if (name == "waves") return Pattern::Waves;
    if (name == "dots") return Pattern::Dots;
    return Pattern::Stripes;
}

// Which of the pattern's colours pixel (x, y) takes.
int patternIndex(Pattern pattern, int x, int y, int n) {
    const int w = DecorArt::kWidth, h = DecorArt::kHeight;
    switch (pattern) {
        // The abs() term runs from 16 down to 0 and back over 32 pixels, which bends the 12-pixel
        // bands. At y = 0, x = 0 gives 16 / 12 = band 1 and x = 16 gives band 0.
        case Pattern::Chevrons: return wrap((y + std::abs(wrap(x, 32) - 16)) / 12, n);
        case Pattern::Checker: return ((x / 16) + (y / 16)) % 2;
        case Pattern::Diamonds: {
            // Distance from the centre of a 32-pixel tile, counted along both axes, so equal
            // values form a diamond. With two colours min(2, n - 1) is 1 and the core merges with
            // its ring.
            int d = std::abs(wrap(x, 32) - 16) + std::abs(wrap(y, 32) - 16);
            return d < 5 ? std::min(2, n - 1) : d < 12 ? 1 : 0;
        }
        case Pattern::Sunburst: {
            float dx = x - w * 0.5f, dy = y - h * 0.5f;
            if (dx * dx + dy * dy < 18.f * 18.f) return std::min(2, n - 1);
            // The angle becomes 0 to 1 of a full turn, cut into 24 rays. A turn of exactly 1 gives
            // 24, which is even like ray 0, so no seam shows.
            float turn = (std::atan2(dy, dx) + kPi) / (2 * kPi);
            return int(turn * 24) % 2;
        }
        // floor() keeps bands above the zero line apart: -8 / 14 floors to -1 and wraps to the
        // last colour, where plain truncation would join it to band 0.
        case Pattern::Waves: return wrap(int(std::floor((y + 8 * std::sin(x / 12.f)) / 14)), n);
        case Pattern::Dots: {
            int row = y / 24;
            // Odd rows shift by half a 24-pixel cell. cx and cy run from -12 to 11 around the
            // dot's centre, and the dot's radius is 6.
            int cx = wrap(x + (row % 2) * 12, 24) - 12, cy = wrap(y, 24) - 12;
            if (cx * cx + cy * cy > 36) return 0;
            return row % 2 ? std::min(2, n - 1) : 1;
        }
        case Pattern::Stripes: break;
    }
    return wrap((x + y) / 16, n);
}

hv::Color darker(hv::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// The artwork is drawn into its bytes and handed over in one piece: pixel
// by pixel through the texture, a catalogue took most of the menu's start.
using Rgba = std::array<std::uint8_t, 4>;

void put(std::vector<std::uint8_t>& px, int w, int x, int y, const Rgba& c) {
    std::copy(c.begin(), c.end(), px.begin() + (std::ptrdiff_t(y) * w + x) * 4);
}

void frame(std::vector<std::uint8_t>& px, int w, int h, const Rgba& c, int thickness) {
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Inside the frame, x jumps to just before the right edge. With w = 256 and thickness
            // 5, x = 5 becomes 250 and the loop goes on at 251.
            if (y < thickness || y >= h - thickness || x < thickness || x >= w - thickness)
                put(px, w, x, y, c);
            else
                x = w - thickness - 1;  // on past the inside of the row
        }
}

}  // namespace

const std::vector<std::string>& DecorArt::patterns() {
    static const std::vector<std::string> names{"stripes",  "chevrons", "checker", "diamonds",
                                                "sunburst", "waves",    "dots"};
    return names;
}

bool DecorArt::isPattern(const std::string& name) {
    const auto& p = patterns();
    return std::find(p.begin(), p.end(), name) != p.end();
}

// A catalogue's art is made when a screen first shows it: the menu shows
// one banner of the many, the shop a page at a time.
std::shared_ptr<hv::Texture> DecorArt::banner(const std::string& name, const std::string& pattern,
                                              std::vector<hv::Color> colors) {
    static const hv::Color kDefaults[] = {{0.85f, 0.2f, 0.15f, 1},
                                          {0.98f, 0.85f, 0.3f, 1},
                                          {0.1f, 0.3f, 0.6f, 1}};
    // Starts at the number of colours given, so a single colour is joined by the second default.
    // At least two colours are needed because patterns use index 1 whatever n is.
    for (std::size_t i = colors.size(); i < 2; ++i) colors.push_back(kDefaults[i]);
    return hv::Texture::onDemand(name, kWidth, kHeight, [pattern, colors](int w, int h) {
        std::vector<Rgba> palette;
        for (const hv::Color& c : colors) palette.push_back(hv::Texture::bytesOf(c));
        const int n = int(colors.size());
        const Pattern kind = patternNamed(pattern);
        std::vector<std::uint8_t> px(std::size_t(w) * std::size_t(h) * 4);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) put(px, w, x, y, palette[std::size_t(patternIndex(kind, x, y, n))]);
        frame(px, w, h, hv::Texture::bytesOf(darker(colors[0], 0.55f)), 5);
        return px;
    });
}

std::shared_ptr<hv::Texture> DecorArt::poetry(const std::string& name, const std::vector<std::string>& lines,
                                              hv::Color ink, hv::Color paper) {
    return hv::Texture::onDemand(name, kPoemWidth, kPoemHeight, [name, lines, ink, paper](int w, int h) {
        hv::Texture page(name, w, h, paper);
        std::vector<std::uint8_t> px = page.pixels();
        frame(px, w, h, hv::Texture::bytesOf(ink), 6);
        page.setPixels(std::move(px));
        // The text comes after setPixels(), which would otherwise put the bytes without text back
        // over it.
        TextRaster::drawLines(page, lines, ink, {24, 20, w - 48, h - 40}, 44.f);
        return page.pixels();
    });
}

std::optional<hv::Color> DecorArt::parseColor(const std::string& text) {
    // The length test comes first, so an empty text never reaches text[0]. Lengths 7 and 9 also
    // ensure that the digits below come in whole pairs.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return std::nullopt;
    // Alpha stays 1 when the text has only three pairs. The pair "C0" becomes 12 * 16 + 0 = 192,
    // stored as 192 / 255.
    float ch[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i < text.size(); i += 2, ++k) {
        int v = 0;
        for (std::size_t j = i; j < i + 2; ++j) {
            char c = text[j];
            int d = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
            if (d < 0) return std::nullopt;
            v = v * 16 + d;
        }
        ch[k] = v / 255.f;
    }
    return hv::Color{ch[0], ch[1], ch[2], ch[3]};
}
