/*
 * Holds an image's bytes and fills them from a colour, pixel by pixel, as a whole block, or from a
 * generator that may not have run yet. later() leaves a future in place of the pixels, and ready()
 * turns it into pixels once. Methods that read or write pixels call ready() first, so they need
 * not know which kind of texture they have. Successful writes raise the version, while collecting
 * generated pixels leaves it alone.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/Log.h"

namespace hv {

namespace {
std::uint8_t toByte(float v) {
    // NaN is caught first, as lround() has no specified result for it. Otherwise 0.5 becomes 127.5
    // and rounds to 128.
    if (std::isnan(v)) return 0;
    return std::uint8_t(std::lround(clamp01(v) * 255.f));
}
int clampSize(const std::string& name, int v, const char* which) {
    int c = std::clamp(v, 1, Texture::kMaxSize);
    if (c != v)
        Log::warning("Texture \"" + name + "\": " + which + " " + std::to_string(v) + " is outside 1.." +
                     std::to_string(Texture::kMaxSize) + ", using " + std::to_string(c));
    return c;
}
}  // namespace

// The size checks read m_name, not the moved-from parameter, so m_name must stay declared before
// the sizes, and the sizes before m_pixels, which is sized from them.
Texture::Texture(std::string name, int width, int height, Color fillColor)
    : m_name(std::move(name)),
      m_width(clampSize(m_name, width, "width")),
      m_height(clampSize(m_name, height, "height")),
      m_pixels(std::size_t(m_width) * std::size_t(m_height) * 4) {
    fill(fillColor);
    // fill() has already counted a change; a new texture starts at 1.
    m_version = 1;
}

Texture::Texture(std::string name, int width, int height, Unmade)
    : m_name(std::move(name)), m_width(clampSize(m_name, width, "width")), m_height(clampSize(m_name, height, "height")) {}

// The zero wait asks for the status without running anything, whereas wait() on a deferred future
// would run the generator here.
Texture::~Texture() {
    // A worker still summing must finish before its texture goes; pixels
    // nobody asked for (on demand, or headless) are never made.
    if (m_pending.valid() && m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::deferred)
        m_pending.wait();
}

std::shared_ptr<Texture> Texture::later(std::string name, int width, int height, Generator make,
                                        std::launch policy) {
    // std::make_shared cannot reach the private constructor.
    std::shared_ptr<Texture> t(new Texture(std::move(name), width, height, Unmade{}));
    // The generator gets the clamped size, the one ready() checks its byte count against.
    t->m_pending = std::async(policy, std::move(make), t->m_width, t->m_height);
    return t;
}

std::shared_ptr<Texture> Texture::generated(std::string name, int width, int height, Generator make) {
    auto policy = Application::isHeadless() ? std::launch::deferred : std::launch::async;
    return later(std::move(name), width, height, std::move(make), policy);
}

std::shared_ptr<Texture> Texture::onDemand(std::string name, int width, int height, Generator make) {
    return later(std::move(name), width, height, std::move(make), std::launch::deferred);
}

// get() leaves the future invalid, so the result is collected once and later calls fall straight
// through. The cast is needed because const readers such as pixels() may be the first to ask.
const Texture& Texture::ready() const {
    if (m_pending.valid()) {
        auto* self = const_cast<Texture*>(this);
        std::vector<std::uint8_t> made = m_pending.get();
        const std::size_t bytes = std::size_t(m_width) * std::size_t(m_height) * 4;
        if (made.size() == bytes) {
            self->m_pixels = std::move(made);
        } else {
            Log::warning("Texture \"" + m_name + "\": the generator made " + std::to_string(made.size()) +
                         " bytes, not " + std::to_string(bytes) + "; left grey");
            self->m_pixels.assign(bytes, 128);
            for (std::size_t i = 3; i < bytes; i += 4) self->m_pixels[i] = 255;
        }
    }
    return *this;
}

std::array<std::uint8_t, 4> Texture::bytesOf(Color c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

void Texture::setPixel(int x, int y, Color c) {
    // Without this, a texture still to be made would have no buffer to write into.
    ready();
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    // In an image 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    std::size_t i = (std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 4;
    m_pixels[i] = toByte(c.r);
    m_pixels[i + 1] = toByte(c.g);
    m_pixels[i + 2] = toByte(c.b);
    m_pixels[i + 3] = toByte(c.a);
    ++m_version;
}

Color Texture::getPixel(int x, int y) const {
    ready();
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    std::size_t i = (std::size_t(y) * std::size_t(m_width) + std::size_t(x)) * 4;
    return {m_pixels[i] / 255.f, m_pixels[i + 1] / 255.f, m_pixels[i + 2] / 255.f, m_pixels[i + 3] / 255.f};
}

void Texture::fill(Color c) {
    ready();
    const std::uint8_t px[4] = {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    for (std::size_t i = 0; i < m_pixels.size(); i += 4)
        std::copy(px, px + 4, m_pixels.begin() + std::ptrdiff_t(i));
    ++m_version;
}

bool Texture::setPixels(std::vector<std::uint8_t> rgba) {
    ready();
    if (rgba.size() != m_pixels.size()) {
        Log::warning("Texture \"" + m_name + "\": setPixels got " + std::to_string(rgba.size()) +
                     " bytes, needs " + std::to_string(m_pixels.size()) + "; unchanged");
        return false;
    }
    m_pixels = std::move(rgba);
    // One step for the whole image, where setPixel() takes one per pixel.
    ++m_version;
    return true;
}

std::shared_ptr<Texture> Texture::solid(std::string name, Color c) {
    return std::make_shared<Texture>(std::move(name), 1, 1, c);
}

std::shared_ptr<Texture> Texture::checker(std::string name, int size, int cells, Color a, Color b) {
    auto t = std::make_shared<Texture>(std::move(name), size, size, a);
    // Whole pixels per cell, at least 1: size 10 with 4 cells gives 2-pixel cells, so five fit
    // across.
    int cell = std::max(1, t->width() / std::max(1, cells));
    for (int y = 0; y < t->height(); ++y)
        for (int x = 0; x < t->width(); ++x)
            if (((x / cell) + (y / cell)) % 2) t->setPixel(x, y, b);
    return t;
}

std::shared_ptr<Texture> Texture::verticalGradient(std::string name, int width, int height, Color top,
                                                   Color bottom) {
    auto t = std::make_shared<Texture>(std::move(name), width, height, top);
    for (int y = 0; y < t->height(); ++y) {
        // Dividing by height - 1 puts bottom exactly on the last row: of 5 rows, row 2 is halfway.
        // A single row takes top.
        float f = t->height() > 1 ? float(y) / float(t->height() - 1) : 0.f;
        Color c = Color::lerp(top, bottom, f);
        for (int x = 0; x < t->width(); ++x) t->setPixel(x, y, c);
    }
    return t;
}

}  // namespace hv
