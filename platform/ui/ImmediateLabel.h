#pragma once
// A text drawn in the immediate-mode GUI pass, above the canvases, in a
// rectangle of display pixels (y down from the top-left): readouts such as
// the frame-time display. Its owner rewrites it each frame; the backend draws
// what is there. Hidden while the component is disabled.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/TextAnchor.h"
#include "platform/ui/UiRect.h"

namespace hv {

class ImmediateLabel : public ComponentOf<ImmediateLabel> {
public:
    static constexpr const char* kTypeName = "ImmediateLabel";

    const std::string& text() const { return m_text; }
    void setText(std::string t) { m_text = std::move(t); }
    UiRect rect() const { return m_rect; }
    void setRect(UiRect r) { m_rect = r; }
    Color color() const { return m_color; }
    void setColor(Color c) { m_color = c; }
    // Display pixels; at least 1.
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size) { m_fontSize = size < 1 ? 1 : size; }
    TextAnchor alignment() const { return m_alignment; }
    void setAlignment(TextAnchor a) { m_alignment = a; }

    void reflect(Reflector& r) override;

private:
    std::string m_text;
    UiRect m_rect{0, 0, 200, 20};
    Color m_color{1, 1, 1, 1};
    int m_fontSize = 14;
    TextAnchor m_alignment = TextAnchor::UpperLeft;
};

}  // namespace hv
