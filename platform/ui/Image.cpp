/*
 * Filters writes to the fill and reports it ahead of the shared Graphic fields.
 */
#include "platform/ui/Image.h"

#include <cmath>

namespace hv {

void Image::setFillAmount(float f) {
    if (std::isnan(f)) return;
    m_fillAmount = clamp01(f);
}

void Image::reflect(Reflector& r) {
    r.field("fillAmount", m_fillAmount);
    reflectGraphic(r);
}

}  // namespace hv
