#include "platform/ui/Graphic.h"

#include <cmath>

namespace hv {

namespace {
float channel(float now, float wanted) { return std::isnan(wanted) ? now : clamp01(wanted); }
}  // namespace

void Graphic::setColor(Color c) {
    m_color = {channel(m_color.r, c.r), channel(m_color.g, c.g), channel(m_color.b, c.b),
               channel(m_color.a, c.a)};
}

void Graphic::setAlpha(float a) { m_color.a = channel(m_color.a, a); }

void Graphic::reflectGraphic(Reflector& r) {
    r.field("colorR", m_color.r);
    r.field("colorG", m_color.g);
    r.field("colorB", m_color.b);
    r.field("alpha", m_color.a);
    r.field("raycastTarget", m_raycastTarget);
}

}  // namespace hv
