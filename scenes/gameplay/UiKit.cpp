#include "scenes/gameplay/UiKit.h"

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
    hv::GameObject& o = m_scene.createObject(name, &parent);
    o.addComponent<hv::RectTransform>().stretch();
    o.addComponent<hv::Image>(kBackdropColour).setRaycastTarget(true);
    image(o, "box", kCentre, at, size, color).setRaycastTarget(true);
    o.setActive(active);
    return o;
}

hv::UiPanel& UiKit::focus(hv::GameObject& panel, hv::Selectable* main, hv::Selectable* cancel) {
    return panel.addComponent<hv::UiPanel>(main ? &main->gameObject() : nullptr,
                                           cancel ? &cancel->gameObject() : nullptr);
}

hv::Text& UiKit::label(hv::GameObject& parent, const std::string& name, const std::string& text,
                       hv::Vec2 anchor, hv::Vec2 at, hv::Vec2 size, int fontSize) {
    hv::GameObject& o = rect(parent, name, anchor, at, size);
    auto& t = o.addComponent<hv::Text>(text, fontSize);
    t.setAlignment(hv::TextAnchor::MiddleCenter);
    t.setColor({1, 1, 1, 1});
    return t;
}

hv::Image& UiKit::image(hv::GameObject& parent, const std::string& name, hv::Vec2 anchor, hv::Vec2 at,
                        hv::Vec2 size, hv::Color color) {
    hv::GameObject& o = rect(parent, name, anchor, at, size);
    return o.addComponent<hv::Image>(color);
}

hv::Button& UiKit::button(hv::GameObject& parent, const std::string& op, const std::string& caption,
                          hv::Vec2 anchor, hv::Vec2 at, hv::Component& target, hv::Vec2 size) {
    return button(parent, op, caption, anchor, at, hv::OpCall(target, op), size);
}

hv::Button& UiKit::button(hv::GameObject& parent, const std::string& name, const std::string& caption,
                          hv::Vec2 anchor, hv::Vec2 at, std::function<void()> onClick, hv::Vec2 size) {
    hv::GameObject& o = rect(parent, name, anchor, at, size);
    auto& bg = o.addComponent<hv::Image>(hv::Color{0.95f, 0.62f, 0.12f, 1});
    bg.setRaycastTarget(true);
    auto& b = o.addComponent<hv::Button>();
    b.addListener(std::move(onClick));
    hv::GameObject& text = m_scene.createObject("label", &o);
    text.addComponent<hv::RectTransform>().stretch();
    auto& t = text.addComponent<hv::Text>(caption, 24);
    t.setAlignment(hv::TextAnchor::MiddleCenter);
    t.setColor({0.1f, 0.08f, 0.05f, 1});
    return b;
}
