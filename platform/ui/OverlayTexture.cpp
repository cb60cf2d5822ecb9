#include "platform/ui/OverlayTexture.h"

#include <cmath>

namespace hv {

namespace {
float channel(float now, float wanted) { return std::isnan(wanted) ? now : clamp01(wanted); }
}  // namespace

void OverlayTexture::setColor(Color c) {
    m_color = {channel(m_color.r, c.r), channel(m_color.g, c.g), channel(m_color.b, c.b),
               channel(m_color.a, c.a)};
}

void OverlayTexture::reflect(Reflector& r) {
    r.field("alpha", m_color.a);
    r.field("x", m_rect.x);
    r.field("y", m_rect.y);
    r.field("width", m_rect.width);
    r.field("height", m_rect.height);
}

}  // namespace hv
