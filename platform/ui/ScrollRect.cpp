/*
 * Turns scroll positions into a pixel shift of the content, and pointer movement back into
 * positions. Drags go through the clamping setters, so pulling past an edge stops there.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace hv {

void ScrollRect::setVerticalNormalizedPosition(float v) {
    if (!std::isnan(v)) m_verticalPosition = clamp01(v);
}

void ScrollRect::setHorizontalNormalizedPosition(float h) {
    if (!std::isnan(h)) m_horizontalPosition = clamp01(h);
}

Vec2 ScrollRect::contentShift(Vec2 contentSize, Vec2 viewportSize) const {
    float overflowX = std::max(0.f, contentSize.x - viewportSize.x);
    float overflowY = std::max(0.f, contentSize.y - viewportSize.y);
    // Content 1000 high in a viewport 600 high overflows by 400: vertical position 1 shifts it by
    // 0, and 0.25 by -300.
    return {-overflowX * m_horizontalPosition, -overflowY * (1 - m_verticalPosition)};
}

void ScrollRect::dragBy(Vec2 delta, Vec2 contentSize, Vec2 viewportSize) {
    // Not clamped to zero here: the tests below skip an axis whose content fits, which also keeps
    // zero out of the divisions.
    float overflowX = contentSize.x - viewportSize.x;
    float overflowY = contentSize.y - viewportSize.y;
    // Pulling the content down (positive y) brings its top into view.
    if (m_vertical && overflowY > 0) setVerticalNormalizedPosition(m_verticalPosition + delta.y / overflowY);
    // The sign is opposite to the vertical one: with 200 of overflow, dragging left by 50 adds
    // 0.25.
    if (m_horizontal && overflowX > 0)
        setHorizontalNormalizedPosition(m_horizontalPosition - delta.x / overflowX);
}

void ScrollRect::remapReferences(const std::function<GameObject*(GameObject*)>& map) {
    m_content = map(m_content);
}

void ScrollRect::reflect(Reflector& r) {
    r.field("verticalNormalizedPosition", m_verticalPosition);
    r.field("horizontalNormalizedPosition", m_horizontalPosition);
}

}  // namespace hv
