/*
 * Bakes one font file at several sizes into an atlas it owns, and lays out, measures and draws
 * text with the result. load() fills m_fonts in the order of kBakedSizes, and pick() relies on
 * that order to go from a line height to a font. measure() and drawText() turn the em size into a
 * line height in the same way and share layOut(), so that both break lines alike for the same size
 * and width. While m_fonts is empty, pick() needs a current ImGui context.
 */
#include "platform/ui/gl/UiFonts.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/core/Log.h"

namespace hv {

namespace {
// Latin-1, dashes, quotes and ellipsis, the euro sign, arrows, check mark
// and stars: what the game's texts and the on-screen controls use.
const ImWchar kRanges[] = {0x0020, 0x00FF, 0x2013, 0x2026, 0x20AC, 0x20AC, 0x2190,
                           0x2193, 0x2605, 0x2606, 0x2713, 0x2714, 0};
std::vector<char> readWhole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
}  // namespace

UiFonts::UiFonts() : m_atlas(std::make_unique<ImFontAtlas>()) {}
UiFonts::~UiFonts() = default;

bool UiFonts::load(const char* fontFile) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(fontFile, ec)) {
        Log::warning(std::string("UI font ") + fontFile +
                     " is missing (install fonts-dejavu-core): texts use the built-in font");
        return false;
    }
    // One copy of the file serves every size, and goes once they are baked.
    std::vector<char> file = readWhole(fontFile);
    for (float size : kBakedSizes) {
        ImFontConfig cfg;
        // One sample per pixel keeps the atlas small and quick to bake;
        // glyphs are drawn near their baked size anyway.
        cfg.OversampleH = 1;
        cfg.OversampleV = 1;
        cfg.PixelSnapH = true;
        // The atlas only borrows `file`, which therefore must outlive the baking below; freeing it
        // stays with the vector.
        cfg.FontDataOwnedByAtlas = false;
        ImFont* f = file.empty() ? nullptr
                                 : m_atlas->AddFontFromMemoryTTF(file.data(), int(file.size()), size, &cfg, kRanges);
        if (!f) {
            Log::warning(std::string("UI font ") + fontFile + " cannot be read: texts use the built-in font");
            // A failure at one size drops them all. The ImFont objects belong to the atlas, so the
            // pointers go before Clear() destroys them.
            m_fonts.clear();
            m_atlas->Clear();
            return false;
        }
        m_fonts.push_back(f);
    }
    // Baked here rather than on the first frame, wherever this runs.
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    m_atlas->GetTexDataAsAlpha8(&pixels, &w, &h);
    // Drops the atlas's pointers into `file` before the vector is destroyed; the baked pixels and
    // fonts stay.
    m_atlas->ClearInputData();
    return true;
}

ImFont* UiFonts::pick(float lineHeight) const {
    if (m_fonts.empty()) return ImGui::GetFont();
    for (std::size_t i = 0; i < m_fonts.size(); ++i)
        if (kBakedSizes[i] >= lineHeight * 0.92f) return m_fonts[i];
    return m_fonts.back();
}

// The lines point into `text`, which must outlive `out`.
void UiFonts::layOut(std::string_view text, ImFont* font, float size, float wrapWidth,
                     std::vector<Line>& out) const {
    const char* p = text.data();
    const char* end = p + text.size();
    float scale = size / font->FontSize;
    while (p < end) {
        const char* nl = p;
        while (nl < end && *nl != '\n') ++nl;
        // Wrap the paragraph [p, nl).
        const char* s = p;
        do {
            const char* e = nl;
            if (wrapWidth > 0) {
                e = font->CalcWordWrapPositionA(scale, s, nl, wrapWidth);
                if (e > nl) e = nl;
                // A word wider than the box overflows it whole rather than
                // being cut in two.
                bool cutWord = e < nl && *e != ' ' && e > s && e[-1] != ' ';
                if (cutWord && std::find(s, e, ' ') == e)
                    while (e < nl && *e != ' ') ++e;
                if (e == s) e = s + 1;
            }
            // Blanks at the break count neither in the width nor in the drawing, so centred and
            // right-aligned lines follow their visible text.
            const char* trimmed = e;
            while (trimmed > s && (trimmed[-1] == ' ' || trimmed[-1] == '\r')) --trimmed;
            float w = font->CalcTextSizeA(size, FLT_MAX, 0, s, trimmed).x;
            out.push_back({s, trimmed, w});
            s = e;
            while (s < nl && *s == ' ') ++s;
        } while (s < nl);
        p = nl < end ? nl + 1 : end;
        if (nl < end && p == end) out.push_back({p, p, 0});  // a trailing newline adds a line
    }
}

float UiFonts::textWidth(std::string_view text, float emSize) const {
    float size = emSize * kLineHeightPerEm;
    ImFont* font = pick(size);
    return font->CalcTextSizeA(size, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
}

Vec2 UiFonts::measure(std::string_view text, float emSize, float wrapWidth) const {
    if (text.empty() || emSize <= 0) return {};
    float size = emSize * kLineHeightPerEm;
    std::vector<Line> lines;
    layOut(text, pick(size), size, wrapWidth, lines);
    float widest = 0;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    return {widest, size * float(lines.size())};
}

void UiFonts::drawText(ImDrawList& list, std::string_view text, float emSize, const UiRect& rect,
                       TextAnchor anchor, unsigned colour, bool wrap) const {
    if (text.empty() || emSize <= 0 || (colour >> 24) == 0) return;
    float size = emSize * kLineHeightPerEm;
    ImFont* font = pick(size);
    std::vector<Line> lines;
    // layOut() takes 0 as no wrapping, so a rectangle without width is wrapped at one pixel
    // instead.
    layOut(text, font, size, wrap ? std::max(rect.width, 1.f) : 0.f, lines);
    int a = static_cast<int>(anchor);
    int column = a % 3, row = a / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    float total = size * float(lines.size());
    float y = rect.y;
    // A block taller than the rectangle gives a negative offset: 30 in 20 starts 5 above and ends
    // 5 below.
    if (row == 1) y = rect.y + (rect.height - total) * 0.5f;
    if (row == 2) y = rect.y + rect.height - total;
    for (const Line& l : lines) {
        float x = rect.x;
        if (column == 1) x = rect.x + (rect.width - l.width) * 0.5f;
        if (column == 2) x = rect.x + rect.width - l.width;
        if (l.end > l.begin)
            list.AddText(font, size, ImVec2(std::floor(x), std::floor(y)), colour, l.begin, l.end);
        // `y` keeps its fraction while each line is drawn at whole pixels, so rounding does not
        // add up: at a size of 17.46 lines start at 0, 17, 34 and 52.
        y += size;
    }
}

}  // namespace hv
