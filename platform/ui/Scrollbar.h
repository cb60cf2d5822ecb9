#pragma once
// A scroll bar: a handle of `size` (fraction of the track) at `value`
// (0..1) along the track. Dragging the handle moves the value; handlers run
// with the new value when it changes. Horizontal bars count from the left,
// vertical ones from the bottom (1 = top), as scroll views do.
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace hv {

class Scrollbar : public ComponentOf<Scrollbar, Selectable> {
public:
    static constexpr const char* kTypeName = "Scrollbar";
    enum class Direction { LeftToRight, BottomToTop };
    using Handler = std::function<void(float)>;

    Scrollbar() = default;
    explicit Scrollbar(Direction d) : m_direction(d) {}

    // Always within 0..1; a non-number is ignored.
    float value() const { return m_value; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float size() const { return m_size; }
    void setSize(float s);
    Direction direction() const { return m_direction; }
    void setDirection(Direction d) { m_direction = d; }
    void addListener(Handler fn);

    // Centres the handle on the pointer, as far as the track allows.
    bool onPointerDrag(Vec2 canvasPoint, const UiRect& rect) override;
    void reflect(Reflector& r) override;

private:
    float m_value = 0;
    float m_size = 0.2f;
    Direction m_direction = Direction::LeftToRight;
    std::vector<Handler> m_onValueChanged;
};

}  // namespace hv
