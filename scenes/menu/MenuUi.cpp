/*
 * Turns short calls into finished menu widgets: the builders create a scene object under the given
 * parent, give it a rectangle, attach graphics and hand these to uistyle for their finish. Boxes,
 * buttons, texts and toggles start from rect(), and text() also makes the labels of buttons and
 * toggles. Looks are chosen by comparison: a colour is matched against the theme to find a tone,
 * and a caption against a table to find an icon. pin() belongs after an element has been placed,
 * because it converts the position the element has at that moment.
 */
#include "scenes/menu/MenuUi.h"

#include <stdexcept>

#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "scenes/UiStyle.h"

namespace {
// Used by rect() as the anchor, which is why positions passed to the builders are offsets from the
// parent's centre.
constexpr hv::Vec2 kCentre{0.5f, 0.5f};

// The icon a button's caption calls for: every button that says the same
// thing shows the same picture. A caption that is a sign ("<") gives way
// to its icon.
struct CaptionIcon {
    const char* caption;
    hv::Glyph glyph;
    bool prefix = false;  // any caption that starts with it
    // When true, button() empties the label, so that the sign is not drawn together with its icon.
    bool replaces = false;
};
// Searched from the top, and the first match wins, so a prefix entry must stand below any longer
// exact caption that begins with the same word. "BUY" is a prefix entry and also serves "BUY 500";
// "QUIT" must match in full, so "QUIT GAME" would get no icon.
constexpr CaptionIcon kCaptionIcons[] = {
    {"PLAY", hv::Glyph::Play},
    {"GARAGE", hv::Glyph::Truck},
    {"SETTINGS", hv::Glyph::Settings},
    {"DAILY BONUS", hv::Glyph::Gift},
    {"FREE REWARDS", hv::Glyph::Video},
    {"SHARE", hv::Glyph::Share},
    {"RATE US", hv::Glyph::Star},
    {"MORE GAMES", hv::Glyph::Store},
    {"QUIT", hv::Glyph::Power},
    {"BACK", hv::Glyph::Back},
    {"CLOSE", hv::Glyph::Close},
    {"YES", hv::Glyph::Check},
    {"NO", hv::Glyph::Close},
    {"OK", hv::Glyph::Check},
    {"SELECT", hv::Glyph::Check},
    {"DECORATE", hv::Glyph::Brush},
    {"CAREER", hv::Glyph::Truck},
    {"PARKING", hv::Glyph::Arrows},
    {"TIME TRIAL", hv::Glyph::Clock},
    {"FREE MODE", hv::Glyph::Wheel},
    {"DAY", hv::Glyph::Sun},
    {"NIGHT", hv::Glyph::Moon},
    {"DOWN", hv::Glyph::Down},
    {"UP", hv::Glyph::Up},
    {"BUY", hv::Glyph::Cart, true},
    {"WATCH", hv::Glyph::Video, true},
    {"HOW TO GET IT", hv::Glyph::Lock},
    {"<", hv::Glyph::Left, false, true},
    {">", hv::Glyph::Right, false, true},
};

const CaptionIcon* iconFor(const std::string& caption) {
    // rfind with start position 0 can match at the front of the caption and nowhere else, which
    // makes it a starts-with test. Both comparisons are case-sensitive.
    for (const CaptionIcon& c : kCaptionIcons)
        if (c.prefix ? caption.rfind(c.caption, 0) == 0 : caption == c.caption) return &c;
    return nullptr;
}
}  // namespace

hv::GameObject& MenuUi::rect(hv::GameObject& parent, const std::string& name, hv::Vec2 pos, hv::Vec2 size) {
    auto& o = m_scene.createObject(name, &parent);
    o.addComponent<hv::RectTransform>(kCentre, pos, size);
    return o;
}

hv::GameObject& MenuUi::group(hv::GameObject& parent, const std::string& name, bool active) {
    auto& o = m_scene.createObject(name, &parent);
    o.addComponent<hv::RectTransform>().stretch();
    o.setActive(active);
    return o;
}

// The finish follows from the colour alone: a box in the theme's panel or dialog colour becomes a
// panel however small it is, and a large box in another colour still becomes a chip.
hv::GameObject& MenuUi::box(hv::GameObject& parent, const std::string& name, hv::Vec2 pos, hv::Vec2 size,
                            hv::Color color, bool blocksClicks) {
    auto& o = rect(parent, name, pos, size);
    auto& img = o.addComponent<hv::Image>(color);
    img.setRaycastTarget(blocksClicks);
    // Panels are finished as panels; anything smaller is a chip.
    if (color == m_theme.panel || color == m_theme.dialog)
        uistyle::panel(img);
    else
        uistyle::chip(img, color);
    return o;
}

hv::GameObject& MenuUi::modal(hv::GameObject& parent, const std::string& name, hv::Vec2 size, bool active) {
    auto& panel = m_scene.createObject(name, &parent);
    panel.addComponent<hv::RectTransform>().stretch();
    // The backdrop catches every click that misses the dialog's own controls.
    panel.addComponent<hv::Image>(m_theme.dim).setRaycastTarget(true);
    // boxOf() looks this child up by the name "box", so the two must change together. It is
    // created before the caller adds content, which therefore comes after it among the children.
    box(panel, "box", {0, 0}, size, m_theme.dialog, true);
    panel.setActive(active);
    return panel;
}

hv::GameObject& MenuUi::boxOf(hv::GameObject& modalPanel) {
    hv::GameObject* b = modalPanel.find("box");
    if (!b) throw std::logic_error("MenuUi::boxOf: " + modalPanel.name() + " was not made by modal()");
    return *b;
}

hv::Button& MenuUi::button(hv::GameObject& parent, const std::string& name, const std::string& label,
                           hv::Vec2 pos, hv::Vec2 size, std::function<void()> onClick, hv::Color color) {
    auto& o = rect(parent, name, pos, size);
    const uistyle::Tone tone = toneOf(color);
    uistyle::button(o.addComponent<hv::Image>(color), tone);
    auto& b = o.addComponent<hv::Button>();
    if (m_click) {
        // The listener copies the pointer and the clip instead of capturing this, so it does not
        // depend on the MenuUi that built the button. The audio source itself must live as long as
        // the button can be clicked.
        hv::AudioSource* click = m_click;
        auto clip = hv::ClipLibrary::builtin().get(hv::ClipLibrary::kClick);
        b.addListener([click, clip] {
            if (click->isActiveAndEnabled() && clip) click->playOneShot(clip);
        });
    }
    // Added after the click sound's listener. An empty function is left out, since calling one
    // would throw std::bad_function_call.
    if (onClick) b.addListener(std::move(onClick));
    // The label is a child so that each object carries one graphic.
    auto& t = text(o, "label", label, {0, 0}, size, size.y >= 70 ? 30 : 24);
    uistyle::caption(t, tone);
    if (const CaptionIcon* icon = iconFor(label)) {
        // The label object stays, with empty text; the icon was already chosen from the original
        // caption.
        if (icon->replaces) t.setText("");
        uistyle::withIcon(m_scene, o, icon->glyph);
    }
    return b;
}

hv::Button& MenuUi::button(hv::GameObject& parent, const std::string& op, const std::string& label,
                           hv::Vec2 pos, hv::Vec2 size, hv::Component& target, hv::Color color) {
    // The operation's text serves twice, as the object's name and as the call that OpCall makes on
    // the target, so renaming such a button also changes what it does.
    return button(parent, op, label, pos, size, hv::OpCall(target, op), color);
}

hv::Text& MenuUi::text(hv::GameObject& parent, const std::string& name, const std::string& value,
                       hv::Vec2 pos, hv::Vec2 size, int fontSize) {
    auto& o = rect(parent, name, pos, size);
    auto& t = o.addComponent<hv::Text>(value, fontSize);
    t.setAlignment(hv::TextAnchor::MiddleCenter);
    t.setColor(m_theme.text);
    if (fontSize >= kTitleSize) uistyle::title(t);
    return t;
}

hv::Toggle& MenuUi::toggle(hv::GameObject& parent, const std::string& name, const std::string& label,
                           hv::Vec2 pos, bool on) {
    // The button is 300 wide, from -150 to 150 about its centre. The label is 260 wide and moved
    // 20 to the right, from -110 to 150, which leaves 40 at the left for the check box.
    auto& o = rect(parent, name, pos, {300, 56});
    uistyle::button(o.addComponent<hv::Image>(m_theme.secondary), uistyle::Tone::Secondary);
    auto& t = o.addComponent<hv::Toggle>(on);
    // Right of the check box that the toggle draws at its left edge.
    uistyle::caption(text(o, "label", label, {20, 0}, {260, 56}, 24), uistyle::Tone::Secondary);
    return t;
}

// Colours are compared exactly, so a slightly altered theme colour no longer finds its tone.
// Whatever matches none of the three, the normal button colour included, is Primary.
uistyle::Tone MenuUi::toneOf(hv::Color c) const {
    if (c == m_theme.secondary) return uistyle::Tone::Secondary;
    if (c == m_theme.danger) return uistyle::Tone::Danger;
    if (c == m_theme.video) return uistyle::Tone::Video;
    return uistyle::Tone::Primary;
}

void MenuUi::pin(hv::GameObject& element, hv::Vec2 anchor) {
    auto* rt = element.getComponent<hv::RectTransform>();
    if (!rt) throw std::logic_error("MenuUi::pin: " + element.name() + " has no RectTransform");
    const hv::Vec2 ref = hv::Canvas::kReferenceSize;
    hv::Vec2 at = rt->anchoredPosition();
    // Must be read before setAnchors() overwrites it. The shift is worked out from the current
    // anchor, so pinning an element a second time also keeps its place.
    hv::Vec2 from = rt->anchorMin();
    rt->setAnchors(anchor, anchor);
    // An element at (500, -300) from the centre, pinned to the top right (1, 0), gets x = 500 +
    // (0.5 - 1) * 1280 = -140 and y = -300 + (0.5 - 0) * 720 = 60: the same spot on the reference
    // canvas, now measured from the corner.
    rt->setAnchoredPosition({at.x + (from.x - anchor.x) * ref.x, at.y + (from.y - anchor.y) * ref.y});
}
