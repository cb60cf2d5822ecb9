#include "platform/ui/Text.h"

namespace hv {

std::string Text::shown() const {
    if (m_case == LetterCase::AsWritten) return m_text;
    std::string out = m_text;
    // Bytes of multi-byte UTF-8 letters are all 0x80 or above: left alone.
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

void Text::reflect(Reflector& r) {
    r.field("text", m_text);
    r.field("fontSize", m_fontSize);
    reflectGraphic(r);
    r.opText("setText", [this](const std::string& t) { setText(t); });
}

}  // namespace hv
