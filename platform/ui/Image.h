#pragma once
// A coloured, optionally textured rectangle on a canvas, drawn filled to
// fillAmount (gauges, progress bars). A full fill draws the whole image.
// Hidden while the component is disabled.
#include <memory>

#include "platform/ui/Graphic.h"

namespace hv {

class Texture;

enum class FillMethod {
    Horizontal,  // grows from the left edge
    Vertical,    // grows from the bottom edge
    Radial360,   // a clockwise sweep from the top
    Arc,         // a dial's band: clockwise through 270 degrees from the lower left
};

// How an image's rectangle is finished (the look of panels, buttons and
// gauges): rounded corners, a shade from its colour at the top to a darker
// foot, a light gloss over its upper half, an outline and a soft drop
// shadow. The default is a plain rectangle. Lengths in canvas pixels.
struct ImageStyle {
    float radius = 0;  // of the corners; half the height or more makes a pill
    float shade = 0;   // 0..1: how much darker the foot is
    float gloss = 0;   // 0..1: the light band's strength
    float outline = 0;
    Color outlineColor{1, 1, 1, 0.35f};
    float shadow = 0;  // how far below it the shadow falls
    // An Arc fill's band width as a share of the radius; the unfilled rest
    // of the band shows in `trackColor`.
    float band = 0.16f;
    Color trackColor{1, 1, 1, 0.12f};
};

class Image : public ComponentOf<Image, Graphic> {
public:
    static constexpr const char* kTypeName = "Image";

    Image() = default;
    explicit Image(Color c) { setColor(c); }

    const std::shared_ptr<Texture>& texture() const { return m_texture; }
    void setTexture(std::shared_ptr<Texture> t) { m_texture = std::move(t); }

    // Always within 0..1: writes outside are clamped, so callers that test
    // for exactly 0 or 1 see those values once a gauge runs past its end.
    // A non-number leaves the fill unchanged.
    float fillAmount() const { return m_fillAmount; }
    void setFillAmount(float f);
    FillMethod fillMethod() const { return m_fillMethod; }
    void setFillMethod(FillMethod m) { m_fillMethod = m; }
    const ImageStyle& style() const { return m_style; }
    void setStyle(const ImageStyle& s) { m_style = s; }

    void reflect(Reflector& r) override;

private:
    std::shared_ptr<Texture> m_texture;
    float m_fillAmount = 1;
    FillMethod m_fillMethod = FillMethod::Horizontal;
    ImageStyle m_style;
};

}  // namespace hv
