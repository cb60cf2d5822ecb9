/*
 * Holds a scroll bar's value and turns a pointer position into one. Drags go through setValue(),
 * so handlers run only when the clamped value changes.
 */
#include "platform/ui/Scrollbar.h"

#include <cmath>

#include "platform/ui/UiRect.h"

namespace hv {

void Scrollbar::setValue(float v) {
    if (std::isnan(v)) return;
    v = clamp01(v);
    if (v == m_value) return;
    m_value = v;
    // Loops over a copy, so a handler may add a listener without invalidating the iteration.
    auto handlers = m_onValueChanged;
    for (auto& fn : handlers) fn(v);
}

void Scrollbar::setValueWithoutNotify(float v) {
    if (!std::isnan(v)) m_value = clamp01(v);
}

void Scrollbar::setSize(float s) {
    if (!std::isnan(s)) m_size = clamp01(s);
}

void Scrollbar::addListener(Handler fn) {
    if (fn) m_onValueChanged.push_back(std::move(fn));
}

bool Scrollbar::onPointerDrag(Vec2 p, const UiRect& rect) {
    bool horizontal = m_direction == Direction::LeftToRight;
    float length = horizontal ? rect.width : rect.height;
    float travel = length * (1 - m_size);  // how far the handle's centre can move
    if (travel <= 0) return true;          // a full-size handle cannot move
    float along = horizontal ? p.x - rect.x : rect.y + rect.height - p.y;
    // Taking off half the handle puts its centre under the pointer: a track 100 long with size 0.2
    // leaves 80 of travel, so 50 along gives (50 - 10) / 80 = 0.5.
    setValue((along - length * m_size * 0.5f) / travel);
    return true;
}

void Scrollbar::reflect(Reflector& r) {
    r.field("value", m_value);
    r.field("size", m_size);
    r.field("interactable", [this] { return FieldValue{interactable()}; });
}

}  // namespace hv
