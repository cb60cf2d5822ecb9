#pragma once
// An image made in code: RGBA8 pixels, rows from the top. The version counts
// changes so that a GPU backend knows when to upload again.
//
// Generated textures: Texture::generated() hands the making of the pixels to
// a worker thread, which starts at once in a program that draws and on the
// first read in a headless one (which never reads them); the first read
// waits for the worker. Start-up goes on while noise is being summed.
// Texture::onDemand() makes them on the first read, on the reading thread:
// for art of which a screen shows a few of many (a shop's catalogue). Until
// made, neither holds any pixels.
#include <array>
#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace hv {

class Texture {
public:
    static constexpr int kMaxSize = 4096;
    enum class Wrap { Repeat, Clamp };
    enum class Filter { Point, Bilinear };

    // Sizes outside 1..kMaxSize are clamped into it, with a warning line.
    Texture(std::string name, int width, int height, Color fill = {});
    ~Texture();

    // `make(width, height)` returns width x height x 4 bytes; it runs on a
    // worker thread and must touch nothing shared. A wrong size leaves the
    // texture mid-grey, with a warning line.
    using Generator = std::function<std::vector<std::uint8_t>(int width, int height)>;
    static std::shared_ptr<Texture> generated(std::string name, int width, int height, Generator make);
    static std::shared_ptr<Texture> onDemand(std::string name, int width, int height, Generator make);

    const std::string& name() const { return m_name; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return ready().m_pixels; }
    std::uint64_t version() const { return m_version; }
    Wrap wrap() const { return m_wrap; }
    void setWrap(Wrap w) { m_wrap = w; }
    Filter filter() const { return m_filter; }
    void setFilter(Filter f) { m_filter = f; }

    // A colour as the four bytes setPixel() stores for it (clamped to 0..1,
    // rounded), for code that fills a whole image at once through setPixels().
    static std::array<std::uint8_t, 4> bytesOf(Color c);

    // Pixels outside the image are ignored on write and read as transparent.
    void setPixel(int x, int y, Color c);
    Color getPixel(int x, int y) const;
    void fill(Color c);
    // Replaces every pixel; `rgba` must hold width x height x 4 bytes, else
    // nothing changes and false is returned with a warning line.
    bool setPixels(std::vector<std::uint8_t> rgba);

    static std::shared_ptr<Texture> solid(std::string name, Color c);
    static std::shared_ptr<Texture> checker(std::string name, int size, int cells, Color a, Color b);
    // Top colour at row 0 blending to the bottom colour at the last row.
    static std::shared_ptr<Texture> verticalGradient(std::string name, int width, int height, Color top,
                                                     Color bottom);

private:
    struct Unmade {};
    Texture(std::string name, int width, int height, Unmade);
    static std::shared_ptr<Texture> later(std::string name, int width, int height, Generator make,
                                          std::launch policy);
    const Texture& ready() const;

    std::string m_name;
    int m_width, m_height;
    std::vector<std::uint8_t> m_pixels;
    std::uint64_t m_version = 1;
    Wrap m_wrap = Wrap::Repeat;
    Filter m_filter = Filter::Bilinear;
    mutable std::future<std::vector<std::uint8_t>> m_pending;
};

}  // namespace hv
