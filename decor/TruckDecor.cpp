/*
 * Paints one default board in memory and builds a banner and a poetry material for each truck on
 * top of it. shared() hands out a single set per engine, and the accessors return the same
 * material objects to every caller, so a texture set on one of them is seen by all its users.
 */
#include "decor/TruckDecor.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/Texture.h"

namespace {

// The board a truck leaves the factory with: a cream field in a red frame
// with a gold line inside it, and a chain of diamonds along its middle.
std::shared_ptr<hv::Texture> paintBoard() {
    const int w = 64, h = 32;
    const hv::Color cream{0.95f, 0.9f, 0.78f, 1}, red{0.6f, 0.13f, 0.1f, 1}, gold{0.9f, 0.68f, 0.2f, 1},
        teal{0.1f, 0.45f, 0.5f, 1};
    auto t = std::make_shared<hv::Texture>("factory board", w, h, cream);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Distance to the nearest border: 0 and 1 are the frame, 4 is the gold line, and the
            // diamonds stay beyond 6.
            int edge = std::min(std::min(x, w - 1 - x), std::min(y, h - 1 - y));
            if (edge < 2) {
                t->setPixel(x, y, red);
            } else if (edge == 4) {
                t->setPixel(x, y, gold);
            } else if (edge > 6) {
                // Diamonds 12 px apart, alternating colours.
                int cell = (x - 8) / 12, cx = 8 + cell * 12 + 6;
                // Counting steps across plus steps down makes a diamond. The centres fall at x =
                // 14, 26, 38 and 50, with even cells red, odd ones teal and a cream heart.
                int d = std::abs(x - cx) + std::abs(y - h / 2);
                if (x >= 8 && x < w - 8 && d <= 5)
                    t->setPixel(x, y, d <= 2 ? cream : (cell % 2 ? teal : red));
            }
        }
    return t;
}

}  // namespace

TruckDecor::TruckDecor() : m_board(paintBoard()) {
    for (int i = 0; i < kTrucks; ++i) {
        std::string n = std::to_string(i + 1);
        m_banners[std::size_t(i)] = std::make_shared<hv::Material>("banner" + n);
        m_poetry[std::size_t(i)] = std::make_shared<hv::Material>("poetry" + n);
        // All the materials start on one board texture, so painting into it would alter each truck
        // still wearing it.
        m_banners[std::size_t(i)]->setMainTexture(m_board);
        m_poetry[std::size_t(i)]->setMainTexture(m_board);
    }
}

TruckDecor& TruckDecor::shared() {
    static std::unique_ptr<TruckDecor> decor;
    static std::uint64_t engineId = 0;
    auto* engine = hv::Engine::currentOrNull();
    std::uint64_t id = engine ? engine->id() : 0;
    // Without an engine the id is 0. A changed id replaces the whole set, so references obtained
    // earlier from shared() must not be kept across engines.
    if (!decor || id != engineId) {
        decor.reset(new TruckDecor());
        engineId = id;
    }
    return *decor;
}

const std::shared_ptr<hv::Material>& TruckDecor::banner(int index) const {
    return m_banners[std::size_t(std::clamp(index, 0, kTrucks - 1))];
}

const std::shared_ptr<hv::Material>& TruckDecor::poetry(int index) const {
    return m_poetry[std::size_t(std::clamp(index, 0, kTrucks - 1))];
}
