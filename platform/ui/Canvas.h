#pragma once
// The root of a user-interface tree. A canvas with no canvas above it covers
// the whole reference canvas (1280 x 720 pixels, scaled to the window by the
// backend) whatever its own RectTransform says; a canvas inside another is
// laid out like any element and draws in its parent's order. Root canvases
// draw by sortOrder (higher on top), equal orders in scene order. A disabled
// canvas draws nothing and takes no clicks.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class Canvas : public ComponentOf<Canvas> {
public:
    static constexpr const char* kTypeName = "Canvas";
    static constexpr Vec2 kReferenceSize{1280, 720};

    int sortOrder() const { return m_sortOrder; }
    void setSortOrder(int order) { m_sortOrder = order; }
    Vec2 referenceSize() const { return kReferenceSize; }

    // Kept in the scene's index of the interface (UiIndex).
    ~Canvas() override;
    void onEnable() override;
    void onDisable() override;
    void reflect(Reflector& r) override { r.field("sortOrder", m_sortOrder); }

private:
    int m_sortOrder = 0;
};

}  // namespace hv
