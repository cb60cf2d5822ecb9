/*
 * Reports the label's text, font size and enabled state to a Reflector.
 */
#include "platform/ui/ImmediateLabel.h"

namespace hv {

void ImmediateLabel::reflect(Reflector& r) {
    r.field("text", m_text);
    r.field("fontSize", m_fontSize);
    r.field("shown", [this] { return FieldValue{enabled()}; });
}

}  // namespace hv
