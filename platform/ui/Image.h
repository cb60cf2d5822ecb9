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

    void reflect(Reflector& r) override;

private:
    std::shared_ptr<Texture> m_texture;
    float m_fillAmount = 1;
    FillMethod m_fillMethod = FillMethod::Horizontal;
};

}  // namespace hv
