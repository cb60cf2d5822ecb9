#pragma once
// The decoration artwork, made in code: banner patterns and poems written
// into a texture. Banners are kWidth x kHeight RGBA8, poems twice that in
// each direction so that their text stays readable on the truck; every
// texture is named after its catalogue entry (the shop logs the name when it
// is put on a truck).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hv {
class Texture;
}

class DecorArt {
public:
    static constexpr int kWidth = 256;
    static constexpr int kHeight = 128;
    static constexpr int kPoemWidth = 512;
    static constexpr int kPoemHeight = 256;

    // Pattern names a banner may use; anything else draws as "stripes".
    static const std::vector<std::string>& patterns();
    static bool isPattern(const std::string& name);

    // `colors` are the pattern's colours in order (the first is also the
    // frame's); fewer than two are completed from a default palette.
    static std::shared_ptr<hv::Texture> banner(const std::string& name, const std::string& pattern,
                                               std::vector<hv::Color> colors);
    // The poem's lines centred on `paper` in `ink`, inside a thin frame.
    static std::shared_ptr<hv::Texture> poetry(const std::string& name, const std::vector<std::string>& lines,
                                               hv::Color ink, hv::Color paper);

    // "#RRGGBB" or "#RRGGBBAA"; nothing for anything else.
    static std::optional<hv::Color> parseColor(const std::string& text);
};
