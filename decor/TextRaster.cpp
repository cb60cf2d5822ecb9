/*
 * Draws centred lines of text into a texture by blending glyph coverage over its pixels.
 * drawLines() asks font() for the outline font, loaded once and kept in a function static, then
 * hands the job to one of two drawers. Both first turn UTF-8 into code points, then measure the
 * widest line at the requested size, shrink the size for width and after that for height, and
 * finally place each line. Measuring and drawing must use the same advances, or the centring
 * drifts.
 */
#include "decor/TextRaster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"
#include "platform/render/Texture.h"

// The rasteriser's functions stay private to this file, so no other copy of
// it in the program (ImGui carries one) can clash with it.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_easy_font.h>
#include <stb/stb_truetype.h>
#pragma GCC diagnostic pop

#ifndef HAULVARN_FONT_FILE
// Used only when the build defines no path of its own.
#define HAULVARN_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace {

// info keeps pointers into bytes, so the two live together and bytes must not change after the
// font is initialised.
struct Font {
    bool tried = false;
    bool ok = false;
    std::vector<unsigned char> bytes;
    stbtt_fontinfo info{};
};

Font& font() {
    static Font f;
    if (!f.tried) {
        // Set before the load is attempted, so a missing or broken file is tried and warned about
        // once, not on every call.
        f.tried = true;
        std::ifstream in(HAULVARN_FONT_FILE, std::ios::binary);
        if (in) f.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // The empty check comes first because the calls after it read the font header from the
        // data.
        f.ok = !f.bytes.empty() &&
               stbtt_InitFont(&f.info, f.bytes.data(), stbtt_GetFontOffsetForIndex(f.bytes.data(), 0)) != 0;
        if (!f.ok)
            hv::Log::warning(std::string("font ") + HAULVARN_FONT_FILE +
                             " cannot be loaded; artwork text uses the built-in block font");
    }
    return f;
}

// Decodes UTF-8. The bytes C3 A9 give extra = 1 and cp = 0xC3 & 0x1F = 3, then (3 << 6) | 0x29 =
// 233, which is é.
std::vector<int> codepoints(const std::string& s) {
    std::vector<int> out;
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = std::uint8_t(s[i]);
        // Number of continuation bytes the lead byte announces; -1 marks a byte that cannot start
        // a character.
        int extra = c < 0x80             ? 0
                    : (c & 0xE0) == 0xC0 ? 1
                    : (c & 0xF0) == 0xE0 ? 2
                    : (c & 0xF8) == 0xF0 ? 3
                                         : -1;
        // A sequence cut off by the end of the string is bad too, which keeps s[i + k] below
        // within range.
        bool bad = extra < 0 || i + extra >= s.size();
        int cp = extra <= 0 ? c : c & (0x3F >> extra);
        for (int k = 1; !bad && k <= extra; ++k) {
            auto cc = std::uint8_t(s[i + k]);
            if ((cc & 0xC0) != 0x80) bad = true;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad) {
            out.push_back(0xFFFD);  // shown as the replacement glyph, never skipped silently
            // Only one byte is skipped, so a valid character right after a broken lead byte is
            // still decoded. A cut-off E2 82 yields two replacement glyphs.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

void blend(hv::Texture& t, int x, int y, hv::Color ink, float coverage) {
    if (coverage <= 0) return;
    hv::Color dst = t.getPixel(x, y);
    // Coverage and ink opacity multiply: a half-covered pixel with ink alpha 0.8 takes 0.4 of the
    // ink.
    float a = std::min(1.f, coverage) * ink.a;
    hv::Color out = hv::Color::lerp(dst, ink, a);
    // The larger alpha wins, so an opaque pixel stays opaque under a soft glyph edge.
    out.a = std::max(dst.a, a);
    t.setPixel(x, y, out);
}

// Sums advances and the kerning between neighbours, exactly as the pen moves in drawWithFont(). An
// empty line is 0 wide.
float lineWidth(const stbtt_fontinfo& info, const std::vector<int>& cps, float scale) {
    float w = 0;
    for (std::size_t i = 0; i < cps.size(); ++i) {
        int advance, lsb;
        stbtt_GetCodepointHMetrics(&info, cps[i], &advance, &lsb);
        w += advance * scale;
        if (i + 1 < cps.size()) w += stbtt_GetCodepointKernAdvance(&info, cps[i], cps[i + 1]) * scale;
    }
    return w;
}

void drawWithFont(hv::Texture& t, const stbtt_fontinfo& info, const std::vector<std::string>& lines,
                  hv::Color ink, TextRaster::Area area, float lineHeight) {
    std::vector<std::vector<int>> text;
    for (auto& l : lines) text.push_back(codepoints(l));
    float px = lineHeight;
    float scale = stbtt_ScaleForPixelHeight(&info, px);
    float widest = 0;
    for (auto& cps : text) widest = std::max(widest, lineWidth(info, cps, scale));
    if (widest > area.width && widest > 0) px *= area.width / widest;
    // Lines sit a quarter of their height apart.
    const float rows = text.size() * 1.25f - 0.25f;
    // Three lines take 3 * 1.25 - 0.25 = 3.5 heights, so an area 70 high allows at most 20 px.
    // This can only shrink the text further, so the width still fits.
    if (px * rows > area.height) px = area.height / rows;
    // The first scale served only for measuring; everything below needs the one for the final
    // size.
    scale = stbtt_ScaleForPixelHeight(&info, px);

    int ascent, descent, gap;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    float top = area.y + (area.height - px * rows) * 0.5f;
    std::vector<unsigned char> glyph;
    for (std::size_t row = 0; row < text.size(); ++row) {
        const auto& cps = text[row];
        // Glyphs hang from the baseline, which lies one scaled ascent below the top of the row.
        float baseline = top + row * px * 1.25f + ascent * scale;
        float pen = area.x + (area.width - lineWidth(info, cps, scale)) * 0.5f;
        for (std::size_t i = 0; i < cps.size(); ++i) {
            int x0, y0, x1, y1;
            stbtt_GetCodepointBitmapBox(&info, cps[i], scale, scale, &x0, &y0, &x1, &y1);
            int w = x1 - x0, h = y1 - y0;
            // A space has an empty box: nothing is drawn, but the pen still moves on below.
            if (w > 0 && h > 0) {
                glyph.assign(std::size_t(w) * h, 0);
                stbtt_MakeCodepointBitmap(&info, glyph.data(), w, h, w, scale, scale, cps[i]);
                // The box is relative to the pen on the baseline, with y down, so y0 is negative
                // for the parts above it.
                int ox = int(std::lround(pen)) + x0, oy = int(std::lround(baseline)) + y0;
                for (int gy = 0; gy < h; ++gy)
                    for (int gx = 0; gx < w; ++gx)
                        blend(t, ox + gx, oy + gy, ink, glyph[std::size_t(gy) * w + gx] / 255.f);
            }
            int advance, lsb;
            stbtt_GetCodepointHMetrics(&info, cps[i], &advance, &lsb);
            pen += advance * scale;
            if (i + 1 < cps.size()) pen += stbtt_GetCodepointKernAdvance(&info, cps[i], cps[i + 1]) * scale;
        }
    }
}

// The block font's glyphs are quads in units of about 12 per line.
void drawWithBlockFont(hv::Texture& t, const std::vector<std::string>& lines, hv::Color ink,
                       TextRaster::Area area, float lineHeight) {
    constexpr float kUnitsPerLine = 12.f;
    std::vector<std::string> ascii;
    float widest = 0;
    for (auto& l : lines) {
        std::string a;
        // One character per code point, so an accented letter becomes a single '?' rather than one
        // per byte.
        for (int cp : codepoints(l)) a.push_back(cp >= 32 && cp < 127 ? char(cp) : '?');
        widest = std::max(widest, float(stb_easy_font_width(a.data())));
        ascii.push_back(std::move(a));
    }
    // Pixels per font unit: a line height of 24 gives 2.
    float unit = lineHeight / kUnitsPerLine;
    if (widest * unit > area.width && widest > 0) unit = area.width / widest;
    if (unit * kUnitsPerLine * ascii.size() > area.height)
        unit = area.height / (kUnitsPerLine * ascii.size());
    float top = area.y + (area.height - unit * kUnitsPerLine * ascii.size()) * 0.5f;

    // A quad is four vertices of 16 bytes, 64 in all, so the buffer holds 1024 quads for a line.
    std::vector<char> quads(64 * 1024);
    unsigned char colour[4] = {255, 255, 255, 255};
    for (std::size_t row = 0; row < ascii.size(); ++row) {
        float left = area.x + (area.width - stb_easy_font_width(ascii[row].data()) * unit) * 0.5f;
        float y = top + row * unit * kUnitsPerLine;
        int n = stb_easy_font_print(0, 0, ascii[row].data(), colour, quads.data(), int(quads.size()));
        for (int q = 0; q < n; ++q) {
            const float* v = reinterpret_cast<const float*>(quads.data() + q * 64);
            // Vertices are 16 bytes apart: x, y, z, colour.
            float x0 = v[0], y0 = v[1], x1 = v[8], y1 = v[9];
            // Rounding outwards keeps thin strokes at least a pixel wide when unit is below 1.
            int px0 = int(std::floor(left + x0 * unit)), px1 = int(std::ceil(left + x1 * unit));
            int py0 = int(std::floor(y + y0 * unit)), py1 = int(std::ceil(y + y1 * unit));
            for (int py = py0; py < py1; ++py)
                for (int px = px0; px < px1; ++px) blend(t, px, py, ink, 1.f);
        }
    }
}

}  // namespace

bool TextRaster::hasFont() { return font().ok; }

bool TextRaster::drawLines(hv::Texture& texture, const std::vector<std::string>& lines, hv::Color ink,
                           Area area, float lineHeight) {
    // Nothing to draw, but the answer still tells which font applies. The negated comparison also
    // catches a NaN height, and refusing an empty list keeps the row count in the drawers above
    // zero.
    if (lines.empty() || area.width <= 0 || area.height <= 0 || !(lineHeight > 0)) return hasFont();
    if (hasFont()) {
        drawWithFont(texture, font().info, lines, ink, area, lineHeight);
        return true;
    }
    drawWithBlockFont(texture, lines, ink, area, lineHeight);
    return false;
}
