#include "platform/ui/ImmediateLabel.h"

namespace hv {

void ImmediateLabel::reflect(Reflector& r) {
    r.field("text", m_text);
    r.field("fontSize", m_fontSize);
}

}  // namespace hv
