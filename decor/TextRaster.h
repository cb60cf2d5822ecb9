#pragma once
// Lines of text drawn into a texture on the CPU (no GPU needed), for the
// poetry artwork. Uses the UI font (DejaVu Sans); when the font file is
// missing it falls back to a built-in block font (ASCII only) after one
// warning line, so the artwork is still readable.
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hv {
class Texture;
}

class TextRaster {
public:
    struct Area {
        int x = 0, y = 0, width = 0, height = 0;  // pixels, y down
    };

    // Each line centred in `area`, the block centred vertically; the text is
    // made smaller than `lineHeight` pixels where it would not fit. Ink is
    // blended over what the texture holds. Returns false when the block font
    // stood in for the UI font.
    static bool drawLines(hv::Texture& texture, const std::vector<std::string>& lines, hv::Color ink,
                          Area area, float lineHeight);

    // Whether the UI font could be loaded (loaded once, on first use).
    static bool hasFont();
};
