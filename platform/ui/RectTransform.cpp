/*
 * Converts between a rectangle's corner offsets and its size and pivot position. Size and position
 * are not stored, so both setters work by rewriting the offsets.
 */
#include "platform/ui/RectTransform.h"

namespace hv {

RectTransform::RectTransform(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot)
    : m_anchorMin(anchor), m_anchorMax(anchor), m_pivot(pivot) {
    // The offsets start at zero, so this spreads the rectangle around a pivot at position 0; the
    // next call moves it whole.
    setSizeDelta(size);
    setAnchoredPosition(position);
}

Vec2 RectTransform::anchoredPosition() const {
    Vec2 size = sizeDelta();
    return {m_offsetMin.x + size.x * m_pivot.x, m_offsetMin.y + size.y * m_pivot.y};
}

void RectTransform::setSizeDelta(Vec2 size) {
    // Read before the offsets change, because it is computed from them. With pivot 0.5 at x 10,
    // widening 100 to 200 turns offsets -40 and 60 into -90 and 110.
    Vec2 pos = anchoredPosition();
    m_offsetMin = {pos.x - size.x * m_pivot.x, pos.y - size.y * m_pivot.y};
    m_offsetMax = {pos.x + size.x * (1 - m_pivot.x), pos.y + size.y * (1 - m_pivot.y)};
}

void RectTransform::setAnchoredPosition(Vec2 position) {
    Vec2 move = position - anchoredPosition();
    m_offsetMin = m_offsetMin + move;
    m_offsetMax = m_offsetMax + move;
}

void RectTransform::stretch() {
    m_anchorMin = {0, 0};
    m_anchorMax = {1, 1};
    m_offsetMin = m_offsetMax = {0, 0};
}

void RectTransform::reflect(Reflector& r) {
    r.field("anchorMinX", m_anchorMin.x);
    r.field("anchorMinY", m_anchorMin.y);
    r.field("anchorMaxX", m_anchorMax.x);
    r.field("anchorMaxY", m_anchorMax.y);
    r.field("offsetMinX", m_offsetMin.x);
    r.field("offsetMinY", m_offsetMin.y);
    r.field("offsetMaxX", m_offsetMax.x);
    r.field("offsetMaxY", m_offsetMax.y);
}

}  // namespace hv
