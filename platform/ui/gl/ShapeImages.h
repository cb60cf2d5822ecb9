#pragma once
// Styled shapes (ShapePainter::styled: shadow, shaded body, gloss, outline)
// drawn once into an image and then shown as one textured quad. Drawn as
// outlines, every such shape is a few hundred small anti-aliased triangles
// in layers, which a software renderer pays for on every frame far beyond
// the pixels they cover; the image costs two triangles and one layer.
//
// A shape is kept by its size in whole display pixels, its style and its
// colour; it is drawn into an image only once it has been asked for on two
// frames running, so that a shape that changes size every frame (growing,
// filling) stays drawn as outlines and makes no image per frame. Images not
// asked for during kKeepFrames frames are let go, and all of them together
// keep within kBudgetPixels: the least recently used go first, and a shape
// that would only fit by letting go of one in use stays outlines. At most
// kFramePixels are drawn on one frame, so that a screen full of new panels
// fills in over a few frames rather than stall one.
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace hv {

class Texture;

class ShapeImages {
public:
    static constexpr int kKeepFrames = 300;
    static constexpr std::int64_t kBudgetPixels = 1 << 21;
    static constexpr std::int64_t kFramePixels = 1 << 18;

    struct Placed {
        std::shared_ptr<Texture> image;
        UiRect at;  // where the image goes, display pixels, whole pixels
    };

    // Starts a frame: what went unasked for too long is let go.
    void beginFrame();
    // The image of the shape `r` in `style` and `color` (lengths scaled by
    // `scale`), or no image while the shape has not been steady.
    Placed find(const UiRect& r, const ImageStyle& style, Color color, float scale);

    // The shape drawn into an image of `width` x `height` body pixels with
    // the margins its shadow and edge need; `origin` is the body's top-left
    // corner within the image.
    static std::shared_ptr<Texture> draw(int width, int height, const ImageStyle& style, Color color,
                                         float scale, Vec2* origin);

    std::size_t size() const { return m_entries.size(); }
    std::int64_t pixels() const { return m_pixels; }

private:
    struct Key {
        int width, height;
        std::uint32_t color, outlineColor;
        float radius, shade, gloss, outline, shadow;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::shared_ptr<Texture> image;
        Vec2 origin;
        std::int64_t firstAsked = 0, lastAsked = 0;
        bool refused = false;          // did not fit the budget: outlines
        std::list<Key>::iterator age;  // place in m_byAge, when drawn
    };

    void forget(Entry& e);
    // Lets go of images not asked for on this frame or the one before, the
    // least recent first, until `pixels` more fit the budget.
    bool makeRoom(std::int64_t pixels);

    std::int64_t m_frame = 0;
    std::int64_t m_pixels = 0;
    std::int64_t m_drawnThisFrame = 0;
    std::unordered_map<Key, Entry, KeyHash> m_entries;
    std::list<Key> m_byAge;  // drawn images, least recently asked for first
};

}  // namespace hv
