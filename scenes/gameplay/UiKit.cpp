/*
 * Builds the gameplay scene's interface objects as game objects with components, and returns
 * references to what it made. Rectangles come first: image, label and both kinds of button start
 * from rect, which places them in their parent. The button that takes a component turns it into a
 * call object and hands over to the button that takes a callback, so worded buttons share one
 * construction. Colours, title lettering and button looks come from uistyle. The scene reference
 * is the one thing the object itself holds, so calls depend on each other just through the parent
 * passed in.
 */
#include "scenes/gameplay/UiKit.h"

#include <algorithm>

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPanel.h"

hv::GameObject& UiKit::canvas(const std::string& name, int sortOrder, bool active) {
    hv::GameObject& o = m_scene.createObject(name);
    o.addComponent<hv::Canvas>().setSortOrder(sortOrder);
    o.addComponent<hv::RectTransform>().stretch();
    o.setActive(active);
    return o;
}

hv::GameObject& UiKit::rect(hv::GameObject& parent, const std::string& name, hv::Vec2 anchor, hv::Vec2 at,
                            hv::Vec2 size) {
    hv::GameObject& o = m_scene.createObject(name, &parent);
    o.addComponent<hv::RectTransform>(anchor, at, size);
    return o;
}

hv::GameObject& UiKit::panel(hv::GameObject& parent, const std::string& name, hv::Vec2 size, bool active,
                             hv::Color color, hv::Vec2 at) {
    // The root carries the backdrop and the child box carries the opaque face. Hiding the root
    // therefore hides the box and whatever the caller later adds to the root.
    hv::GameObject& o = m_scene.createObject(name, &parent);
    o.addComponent<hv::RectTransform>().stretch();
    o.addComponent<hv::Image>(kBackdropColour).setRaycastTarget(true);
    auto& box = image(o, "box", kCentre, at, size, color);
    // image() leaves raycasting untouched, so it is switched on here: a click on the box must stop
    // there as it does on the backdrop.
    box.setRaycastTarget(true);
    uistyle::panel(box);
    o.setActive(active);
    return o;
}

// Both selectables may be null, and a null one is passed on as a null object. The buttons must
// exist before this call, so it belongs after the panel's content.
hv::UiPanel& UiKit::focus(hv::GameObject& panel, hv::Selectable* main, hv::Selectable* cancel) {
    return panel.addComponent<hv::UiPanel>(main ? &main->gameObject() : nullptr,
                                           cancel ? &cancel->gameObject() : nullptr);
}

hv::Text& UiKit::label(hv::GameObject& parent, const std::string& name, const std::string& text,
                       hv::Vec2 anchor, hv::Vec2 at, hv::Vec2 size, int fontSize) {
    hv::GameObject& o = rect(parent, name, anchor, at, size);
    auto& t = o.addComponent<hv::Text>(text, fontSize);
    t.setAlignment(hv::TextAnchor::MiddleCenter);
    t.setColor(uistyle::kLightText);
    // Light words often stand over the world (hints, the goal's distance),
    // where a bright sky or snow would swallow them without a shadow.
    if (fontSize >= kTitleSize)
        uistyle::title(t);
    else
        t.setShadow({0, 0, 0, 0.6f}, 2);
    return t;
}

hv::Image& UiKit::image(hv::GameObject& parent, const std::string& name, hv::Vec2 anchor, hv::Vec2 at,
                        hv::Vec2 size, hv::Color color) {
    hv::GameObject& o = rect(parent, name, anchor, at, size);
    return o.addComponent<hv::Image>(color);
}

hv::Button& UiKit::button(hv::GameObject& parent, const std::string& op, const std::string& caption,
                          hv::Vec2 anchor, hv::Vec2 at, hv::Component& target, hv::Vec2 size) {
    // The string op serves twice, as the object's name and as the operation looked up on the
    // target.
    return button(parent, op, caption, anchor, at, hv::OpCall(target, op), size);
}

hv::Button& UiKit::button(hv::GameObject& parent, const std::string& name, const std::string& caption,
                          hv::Vec2 anchor, hv::Vec2 at, std::function<void()> onClick, hv::Vec2 size) {
    hv::GameObject& o = rect(parent, name, anchor, at, size);
    auto& bg = o.addComponent<hv::Image>();
    uistyle::button(bg, uistyle::Tone::Primary);
    bg.setRaycastTarget(true);
    auto& b = o.addComponent<hv::Button>();
    b.addListener(std::move(onClick));
    hv::GameObject& text = m_scene.createObject("label", &o);
    // The caption stretches over its button, so it stays centred whatever size the button is
    // given.
    text.addComponent<hv::RectTransform>().stretch();
    auto& t = text.addComponent<hv::Text>(caption, 24);
    t.setAlignment(hv::TextAnchor::MiddleCenter);
    uistyle::caption(t, uistyle::Tone::Primary);
    return b;
}

hv::Button& UiKit::iconButton(hv::GameObject& parent, const std::string& op, hv::Glyph glyph, hv::Vec2 anchor,
                              hv::Vec2 at, hv::Component& target, hv::Vec2 size) {
    hv::GameObject& o = rect(parent, op, anchor, at, size);
    auto& bg = o.addComponent<hv::Image>();
    uistyle::roundButton(bg);
    bg.setRaycastTarget(true);
    auto& b = o.addComponent<hv::Button>();
    b.addListener(hv::OpCall(target, op));
    // The glyph is sized by the shorter side so that it fits a control that is not square: 100 x
    // 80 gives 80 * 0.58 = 46.4.
    uistyle::icon(m_scene, o, glyph, {0, 0}, std::min(size.x, size.y) * 0.58f);
    return b;
}
