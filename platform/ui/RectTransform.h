#pragma once
// A user-interface rectangle relative to its parent's rectangle. Canvas
// coordinates are pixels of the 1280 x 720 reference canvas, y down from the
// top-left corner; anchors are fractions of the parent rectangle in the same
// orientation ((0, 0) top-left, (1, 1) bottom-right):
//   rect.min = parent.min + anchorMin * parent.size + offsetMin
//   rect.max = parent.min + anchorMax * parent.size + offsetMax
// The pivot (fractions of this rectangle, same orientation) is the point that
// anchoredPosition places and about which a backend scales or rotates.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class RectTransform : public ComponentOf<RectTransform> {
public:
    static constexpr const char* kTypeName = "RectTransform";

    RectTransform() = default;
    // A rectangle of `size` pixels whose pivot sits `position` pixels from
    // the anchor point (anchorMin == anchorMax == anchor).
    RectTransform(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});

    Vec2 anchorMin() const { return m_anchorMin; }
    Vec2 anchorMax() const { return m_anchorMax; }
    Vec2 offsetMin() const { return m_offsetMin; }
    Vec2 offsetMax() const { return m_offsetMax; }
    Vec2 pivot() const { return m_pivot; }
    void setAnchorMin(Vec2 a) { m_anchorMin = a; }
    void setAnchorMax(Vec2 a) { m_anchorMax = a; }
    void setAnchors(Vec2 min, Vec2 max) {
        m_anchorMin = min;
        m_anchorMax = max;
    }
    void setOffsetMin(Vec2 o) { m_offsetMin = o; }
    void setOffsetMax(Vec2 o) { m_offsetMax = o; }
    void setOffsets(Vec2 min, Vec2 max) {
        m_offsetMin = min;
        m_offsetMax = max;
    }
    void setPivot(Vec2 p) { m_pivot = p; }

    // The size beyond the anchors' span, and the pivot's distance from the
    // anchor reference point (anchors interpolated at the pivot). Setting
    // either keeps the other.
    Vec2 sizeDelta() const { return m_offsetMax - m_offsetMin; }
    Vec2 anchoredPosition() const;
    void setSizeDelta(Vec2 size);
    void setAnchoredPosition(Vec2 position);

    // Fills the parent: anchors at the corners, no offsets.
    void stretch();

    void reflect(Reflector& r) override;

private:
    Vec2 m_anchorMin{0, 0};
    Vec2 m_anchorMax{1, 1};
    Vec2 m_offsetMin{0, 0};
    Vec2 m_offsetMax{0, 0};
    Vec2 m_pivot{0.5f, 0.5f};
};

}  // namespace hv
