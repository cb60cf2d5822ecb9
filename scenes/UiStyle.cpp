/*
 * Gives interface elements one common look: colours by Tone, image styles for buttons, panels and
 * round shapes, and the lettering of captions and titles. Most functions change the component
 * handed to them, while icon() and logo() create new child objects. withIcon() and iconAbove()
 * read a button through captionOf() and then shift its label to make room, so the button's size
 * and caption have to be set before either is called.
 */
#include "scenes/UiStyle.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace uistyle {

hv::Color colorOf(Tone tone) {
    switch (tone) {
        case Tone::Primary: return {0.98f, 0.66f, 0.12f, 1};
        case Tone::Secondary: return {0.2f, 0.46f, 0.86f, 1};
        case Tone::Danger: return {0.86f, 0.24f, 0.2f, 1};
        case Tone::Video: return {0.2f, 0.66f, 0.34f, 1};
        case Tone::Glass: return {0.08f, 0.1f, 0.14f, 0.62f};
    }
    // Reached only by a value outside the enum; the switch has no default.
    return {1, 1, 1, 1};
}

hv::Color textOn(Tone tone) { return tone == Tone::Primary ? kDarkText : kLightText; }

void button(hv::Image& bg, Tone tone) {
    bg.setColor(colorOf(tone));
    hv::ImageStyle s;
    s.radius = 14;
    s.shade = 0.24f;
    s.gloss = tone == Tone::Glass ? 0.25f : 0.7f;
    s.outline = 1.5f;
    s.outlineColor = {1, 1, 1, tone == Tone::Glass ? 0.22f : 0.3f};
    // Glass is see-through, so it casts no shadow, which would show through the button.
    s.shadow = tone == Tone::Glass ? 0 : 4;
    bg.setStyle(s);
}

// Sets the style alone; the image keeps the colour it came with.
void panel(hv::Image& bg) {
    hv::ImageStyle s;
    s.radius = 20;
    s.shade = 0.35f;
    s.outline = 2;
    s.outlineColor = {1, 1, 1, 0.1f};
    s.shadow = 8;
    bg.setStyle(s);
}

void chip(hv::Image& bg, hv::Color color) {
    bg.setColor(color);
    hv::ImageStyle s;
    s.radius = 12;
    s.shade = 0.25f;
    s.outline = 1;
    s.outlineColor = {1, 1, 1, 0.14f};
    bg.setStyle(s);
}

void roundButton(hv::Image& bg) {
    bg.setColor(colorOf(Tone::Glass));
    hv::ImageStyle s;
    s.radius = 1000;  // a circle, or a pill when wide
    s.shade = 0.3f;
    s.gloss = 0.3f;
    s.outline = 2;
    s.outlineColor = {1, 1, 1, 0.3f};
    bg.setStyle(s);
}

void dot(hv::Image& bg) {
    hv::ImageStyle s;
    s.radius = 1000;
    s.shade = 0.35f;
    s.gloss = 0.6f;
    s.shadow = 3;
    bg.setStyle(s);
}

namespace {
// A dark drop shadow under light letters; dark letters (on amber) would blur
// into theirs, so they get a faint light edge below instead, as if pressed in.
void shadowFor(hv::Text& text) {
    hv::Color c = text.color();
    // Weighted brightness of the letters, with green counting most: pure green gives 0.72 and gets
    // the dark shadow, pure red gives 0.21 and gets the light edge.
    if (0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b < 0.5f)
        text.setShadow({1, 0.95f, 0.8f, 0.35f}, 1.5f);
    else
        text.setShadow({0, 0, 0, 0.55f}, 3);
}
}  // namespace

void caption(hv::Text& text, Tone tone) {
    text.setLetterCase(hv::LetterCase::Upper);
    text.setColor(textOn(tone));
    // Only a text that already has a shadow gets a new one, chosen after setColor() because it
    // depends on the colour.
    if (text.shadow().a > 0) shadowFor(text);
}

// Reads the text's present colour, so set the colour first.
void title(hv::Text& text) {
    text.setLetterCase(hv::LetterCase::Upper);
    shadowFor(text);
}

hv::GameObject& icon(hv::Scene& scene, hv::GameObject& parent, hv::Glyph glyph, hv::Vec2 at, float size,
                     hv::Color color) {
    hv::GameObject& o = scene.createObject("icon", &parent);
    o.addComponent<hv::RectTransform>(hv::Vec2{0.5f, 0.5f}, at, hv::Vec2{size, size});
    o.addComponent<hv::UiIcon>(glyph, color);
    return o;
}

// Every length is multiplied by k, so the proportions hold at any size. At k = 1 the plate reaches
// 380 to each side of its centre, the truck spans -328 to -208 and the word's box -218 to 342.
hv::GameObject& logo(hv::Scene& scene, hv::GameObject& parent, const std::string& name, hv::Vec2 at,
                     float k) {
    hv::GameObject& plate = scene.createObject("logo", &parent);
    plate.addComponent<hv::RectTransform>(hv::Vec2{0.5f, 0.5f}, at, hv::Vec2{760 * k, 150 * k});
    auto& bg = plate.addComponent<hv::Image>(hv::Color{0.08f, 0.1f, 0.2f, 0.92f});
    hv::ImageStyle st;
    st.radius = 28 * k;
    st.shade = 0.45f;
    st.gloss = 0.35f;
    st.outline = 4 * k;
    st.outlineColor = kGold;
    st.shadow = 10 * k;
    bg.setStyle(st);
    icon(scene, plate, hv::Glyph::Truck, {-268 * k, 0}, 120 * k, kGold);
    hv::GameObject& word = scene.createObject("title", &plate);
    word.addComponent<hv::RectTransform>(hv::Vec2{0.5f, 0.5f}, hv::Vec2{62 * k, 2 * k},
                                         hv::Vec2{560 * k, 130 * k});
    auto& t = word.addComponent<hv::Text>(name, int(84 * k));
    t.setAlignment(hv::TextAnchor::MiddleCenter);
    t.setColor(kGold);
    t.setShadow({0.35f, 0.12f, 0.02f, 0.9f}, 4 * k);
    t.setLetterCase(hv::LetterCase::Upper);
    return plate;
}

namespace {
// What an icon beside or above a button's caption is fitted to: the
// button's size (`fallback` without a rectangle), its caption, and the
// caption's colour for the icon's ink.
struct Caption {
    hv::Vec2 size;
    hv::GameObject* label;
    hv::Text* text;
    hv::Color ink;
};

// Looks for the caption in a child named "label". label and text may each be null, and the ink is
// then the light text colour.
Caption captionOf(hv::GameObject& button, hv::Vec2 fallback) {
    auto* rt = button.getComponent<hv::RectTransform>();
    hv::GameObject* label = button.find("label");
    auto* text = label ? label->getComponent<hv::Text>() : nullptr;
    return {rt ? rt->sizeDelta() : fallback, label, text, text ? text->color() : kLightText};
}
}  // namespace

hv::GameObject& withIcon(hv::Scene& scene, hv::GameObject& button, hv::Glyph glyph) {
    auto [size, label, text, ink] = captionOf(button, {64, 64});
    // Without a caption the icon sits in the middle and is sized by the shorter side. Past this
    // point label is not null, since text was found on it.
    if (!text || text->text().empty())
        return icon(scene, button, glyph, {0, 0}, std::min(size.x, size.y) * 0.56f, ink);
    // For a 300 by 60 button the side is 30 and the pad 13.2, which puts the icon's centre at
    // -121.8 and leaves 243 for the caption.
    const float side = std::min(size.y * 0.5f, 36.f), pad = size.y * 0.22f;
    hv::GameObject& o = icon(scene, button, glyph, {-size.x * 0.5f + pad + side * 0.5f, 0}, side, ink);
    const float room = size.x - pad - side * 1.1f - size.y * 0.18f;
    if (auto* lrt = label->getComponent<hv::RectTransform>())
        lrt->setOffsetMin({lrt->offsetMin().x + pad + side * 0.9f, lrt->offsetMin().y});
    // A caption that would crowd the icon takes a smaller size: capitals
    // run about two thirds of an em wide.
    float widest = float(text->text().size()) * 0.68f;
    // With 243 of room, 16 letters at size 28 would need about 305, so the size drops to int(243 /
    // 10.88) = 22. The reduction stops at 14.
    if (widest * float(text->fontSize()) > room) text->setFontSize(std::max(14, int(room / widest)));
    return o;
}

// Call it once per button: a second call would add another icon and push the label down again. On
// a button 100 high the icon is 46 across and centred 20 above the middle, the label's upper edge
// moves down by 52 and the font is capped at 26.
hv::GameObject& iconAbove(hv::Scene& scene, hv::GameObject& button, hv::Glyph glyph) {
    auto [size, label, text, ink] = captionOf(button, {120, 60});
    const float side = size.y * 0.46f;
    hv::GameObject& o = icon(scene, button, glyph, {0, -size.y * 0.2f}, side, ink);
    if (auto* lrt = label ? label->getComponent<hv::RectTransform>() : nullptr)
        lrt->setOffsetMin({lrt->offsetMin().x, lrt->offsetMin().y + size.y * 0.52f});
    if (text) text->setFontSize(std::min(text->fontSize(), int(size.y * 0.26f)));
    return o;
}

}  // namespace uistyle
