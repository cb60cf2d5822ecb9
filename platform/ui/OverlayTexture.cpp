/*
 * Settles a new tint against the current one and reports the overlay's alpha and rectangle for
 * reflection.
 */
#include "platform/ui/OverlayTexture.h"

#include <cmath>

namespace hv {

void OverlayTexture::setColor(Color c) { m_color = settledColor(m_color, c); }

void OverlayTexture::reflect(Reflector& r) {
    r.field("alpha", m_color.a);
    r.field("x", m_rect.x);
    r.field("y", m_rect.y);
    r.field("width", m_rect.width);
    r.field("height", m_rect.height);
}

}  // namespace hv
