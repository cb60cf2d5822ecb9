#pragma once
// The interface font (DejaVu Sans) baked at a few pixel sizes into Dear
// ImGui's font atlas, and text laid out in a rectangle: words wrapped to its
// width, each line aligned as the anchor says, lines overflowing above and
// below rather than vanishing when the rectangle is short. Sizes are em sizes
// in display pixels, as Text::fontSize gives them once scaled to the window.
// The atlas is the fonts' own: it is baked without an ImGui context (on any
// thread, once), and the interface's context is then made over it. Drawing
// needs that context current.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiRect.h"

struct ImDrawList;
struct ImFont;
struct ImFontAtlas;

namespace hv {

class UiFonts {
public:
    // Glyph heights baked; a text between them is drawn from the next larger.
    static constexpr float kBakedSizes[] = {15, 22, 32, 46, 68};
    // DejaVu's line height per em (ascent + descent), so that a font size
    // means the em as other engines use it.
    static constexpr float kLineHeightPerEm = 1.164f;

    UiFonts();
    ~UiFonts();
    UiFonts(const UiFonts&) = delete;
    UiFonts& operator=(const UiFonts&) = delete;

    // Bakes the font file at every baked size into the atlas. False, with
    // one log line, when the file cannot be read: ImGui's own font then
    // draws every size.
    bool load(const char* fontFile);
    ImFontAtlas& atlas() { return *m_atlas; }
    bool loaded() const { return !m_fonts.empty(); }
    // The baked font to draw a line `lineHeight` pixels tall.
    ImFont* pick(float lineHeight) const;

    // Draws `text` in `rect` (display pixels) at `emSize` pixels.
    void drawText(ImDrawList& list, std::string_view text, float emSize, const UiRect& rect,
                  TextAnchor anchor, unsigned colour, bool wrap = true) const;
    // Width the text takes at `emSize`, unwrapped.
    float textWidth(std::string_view text, float emSize) const;
    // Width of its widest line and height of all its lines as drawText lays
    // it out at `emSize`, wrapped to `wrapWidth` (0: not wrapped).
    Vec2 measure(std::string_view text, float emSize, float wrapWidth) const;

private:
    struct Line {
        const char* begin;
        const char* end;
        float width;
    };
    void layOut(std::string_view text, ImFont* font, float size, float wrapWidth,
                std::vector<Line>& out) const;

    std::unique_ptr<ImFontAtlas> m_atlas;
    std::vector<ImFont*> m_fonts;  // parallel to kBakedSizes
};

}  // namespace hv
