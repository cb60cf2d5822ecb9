#include "platform/ui/Text.h"

namespace hv {

void Text::reflect(Reflector& r) {
    r.field("text", m_text);
    r.field("fontSize", m_fontSize);
    reflectGraphic(r);
    r.opText("setText", [this](const std::string& t) { setText(t); });
}

}  // namespace hv
