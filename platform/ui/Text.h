#pragma once
// A text label on a canvas, drawn in its rectangle with the UI font.
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/TextAnchor.h"

namespace hv {

// How a text's letters are shown, whatever its stored words: a style's
// choice made when it is drawn, so that what is stored, compared and said
// stays as written.
enum class LetterCase { AsWritten, Upper };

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
    LetterCase letterCase() const { return m_case; }
    void setLetterCase(LetterCase c) { m_case = c; }
    // A shadow drawn under the letters, `shadowOffset` canvas pixels down
    // and right; transparent (the default) draws none.
    Color shadow() const { return m_shadow; }
    void setShadow(Color c, float offset = 2) {
        m_shadow = c;
        m_shadowOffset = offset;
    }
    float shadowOffset() const { return m_shadowOffset; }
    // The text as it is drawn: its letters in the text's case (ASCII
    // letters; others as written).
    std::string shown() const;

    void reflect(Reflector& r) override;

private:
    std::string m_text;
    int m_fontSize = 24;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
    LetterCase m_case = LetterCase::AsWritten;
    Color m_shadow{0, 0, 0, 0};
    float m_shadowOffset = 2;
};

}  // namespace hv
