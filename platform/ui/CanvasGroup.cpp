/*
 * Filters writes to the group's alpha and reports its fields.
 */
#include "platform/ui/CanvasGroup.h"

#include <cmath>

#include "platform/core/Math.h"

namespace hv {

void CanvasGroup::setAlpha(float a) {
    // Every ordered comparison with NaN is false, so clamping cannot be relied on.
    if (std::isnan(a)) return;
    m_alpha = clamp01(a);
}

void CanvasGroup::reflect(Reflector& r) {
    r.field("alpha", m_alpha);
    r.field("interactable", m_interactable);
    r.field("blocksRaycasts", m_blocksRaycasts);
}

}  // namespace hv
