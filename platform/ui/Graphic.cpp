/*
 * Settles each colour write against the current value, and offers reflectGraphic() for subclasses
 * to add the shared fields to their own.
 */
#include "platform/ui/Graphic.h"

#include <cmath>

namespace hv {

void Graphic::setColor(Color c) { m_color = settledColor(m_color, c); }

void Graphic::setAlpha(float a) { m_color.a = settledChannel(m_color.a, a); }

void Graphic::reflectGraphic(Reflector& r) {
    r.field("colorR", m_color.r);
    r.field("colorG", m_color.g);
    r.field("colorB", m_color.b);
    r.field("alpha", m_color.a);
    r.field("raycastTarget", m_raycastTarget);
}

}  // namespace hv
