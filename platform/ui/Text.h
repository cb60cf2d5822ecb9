#pragma once
// A text label on a canvas, drawn in its rectangle with the UI font.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace hv {

class Text : public ComponentOf<Text, Graphic> {
public:
    static constexpr const char* kTypeName = "Text";

    Text() = default;
    explicit Text(std::string text, int fontSize = 24) : m_text(std::move(text)) { setFontSize(fontSize); }

    const std::string& text() const { return m_text; }
    void setText(std::string text) { m_text = std::move(text); }
    // Canvas pixels; at least 1.
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size < 1 ? 1 : size; }
    TextAnchor alignment() const { return m_alignment; }
    void setAlignment(TextAnchor a) { m_alignment = a; }

    void reflect(Reflector& r) override;

private:
    std::string m_text;
    int m_fontSize = 24;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
};

}  // namespace hv
