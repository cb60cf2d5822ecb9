#pragma once
// Base of the drawn user-interface elements (Text, Image): a colour and
// whether the element catches the pointer. A raycast target that is not part
// of a button or toggle (on the same object or below one) swallows clicks,
// which is how a modal panel's background keeps the buttons behind it from
// being pressed. Off by default, so decoration never blocks by accident.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {

class Graphic : public Component {
public:
    Color color() const { return m_color; }
    // Channels are clamped to 0..1 (alpha is an opacity); a channel that is
    // not a number keeps its old value.
    void setColor(Color c);
    void setAlpha(float a);
    bool raycastTarget() const { return m_raycastTarget; }
    void setRaycastTarget(bool on) { m_raycastTarget = on; }

protected:
    void reflectGraphic(Reflector& r);

private:
    Color m_color;
    bool m_raycastTarget = false;
};

}  // namespace hv
