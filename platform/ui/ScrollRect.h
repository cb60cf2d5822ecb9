#pragma once
// A scroll view: moves its content object, a child of the view's viewport,
// within that viewport. The content is laid out by its own RectTransform as
// if scrolled to the top-left; the normalised positions then slide it by the
// part that does not fit: vertical 1 shows the top, 0 the bottom; horizontal
// 0 shows the left edge, 1 the right. Dragging inside the view scrolls it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class GameObject;

class ScrollRect : public ComponentOf<ScrollRect> {
public:
    static constexpr const char* kTypeName = "ScrollRect";

    ScrollRect() = default;
    explicit ScrollRect(GameObject* content) : m_content(content) {}

    GameObject* content() const { return m_content; }
    void setContent(GameObject* content) { m_content = content; }
    bool vertical() const { return m_vertical; }
    void setVertical(bool on) { m_vertical = on; }
    bool horizontal() const { return m_horizontal; }
    void setHorizontal(bool on) { m_horizontal = on; }

    // Always within 0..1; a non-number is ignored.
    float verticalNormalizedPosition() const { return m_verticalPosition; }
    void setVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const { return m_horizontalPosition; }
    void setHorizontalNormalizedPosition(float h);

    // How far the content moves from where its RectTransform places it, in
    // canvas pixels, given the content's and the viewport's sizes.
    Vec2 contentShift(Vec2 contentSize, Vec2 viewportSize) const;
    // Scrolls by a pointer movement of `delta` canvas pixels: the content
    // follows the pointer.
    void dragBy(Vec2 delta, Vec2 contentSize, Vec2 viewportSize);

    void remapReferences(const std::function<GameObject*(GameObject*)>& map) override;
    void reflect(Reflector& r) override;

private:
    GameObject* m_content = nullptr;
    bool m_vertical = true;
    bool m_horizontal = false;
    float m_verticalPosition = 1;
    float m_horizontalPosition = 0;
};

}  // namespace hv
