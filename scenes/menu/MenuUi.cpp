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

namespace {
constexpr hv::Vec2 kCentre{0.5f, 0.5f};
}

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

hv::GameObject& MenuUi::box(hv::GameObject& parent, const std::string& name, hv::Vec2 pos, hv::Vec2 size,
                            hv::Color color, bool blocksClicks) {
    auto& o = rect(parent, name, pos, size);
    auto& img = o.addComponent<hv::Image>(color);
    img.setRaycastTarget(blocksClicks);
    return o;
}

hv::GameObject& MenuUi::modal(hv::GameObject& parent, const std::string& name, hv::Vec2 size, bool active) {
    auto& panel = m_scene.createObject(name, &parent);
    panel.addComponent<hv::RectTransform>().stretch();
    // The backdrop catches every click that misses the dialog's own controls.
    panel.addComponent<hv::Image>(m_theme.dim).setRaycastTarget(true);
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
    o.addComponent<hv::Image>(color);
    auto& b = o.addComponent<hv::Button>();
    if (m_click) {
        hv::AudioSource* click = m_click;
        auto clip = hv::ClipLibrary::builtin().get(hv::ClipLibrary::kClick);
        b.addListener([click, clip] {
            if (click->isActiveAndEnabled() && clip) click->playOneShot(clip);
        });
    }
    if (onClick) b.addListener(std::move(onClick));
    // The label is a child so that each object carries one graphic.
    auto& t = text(o, "label", label, {0, 0}, size, size.y >= 70 ? 30 : 24);
    t.setColor(m_theme.darkText);
    return b;
}

hv::Button& MenuUi::button(hv::GameObject& parent, const std::string& op, const std::string& label,
                           hv::Vec2 pos, hv::Vec2 size, hv::Component& target, hv::Color color) {
    return button(parent, op, label, pos, size, hv::OpCall(target, op), color);
}

hv::Text& MenuUi::text(hv::GameObject& parent, const std::string& name, const std::string& value,
                       hv::Vec2 pos, hv::Vec2 size, int fontSize) {
    auto& o = rect(parent, name, pos, size);
    auto& t = o.addComponent<hv::Text>(value, fontSize);
    t.setAlignment(hv::TextAnchor::MiddleCenter);
    t.setColor(m_theme.text);
    return t;
}

hv::Toggle& MenuUi::toggle(hv::GameObject& parent, const std::string& name, const std::string& label,
                           hv::Vec2 pos, bool on) {
    auto& o = rect(parent, name, pos, {300, 56});
    o.addComponent<hv::Image>(m_theme.secondary);
    auto& t = o.addComponent<hv::Toggle>(on);
    // Right of the check box that the toggle draws at its left edge.
    text(o, "label", label, {20, 0}, {260, 56}, 24);
    return t;
}

void MenuUi::pin(hv::GameObject& element, hv::Vec2 anchor) {
    auto* rt = element.getComponent<hv::RectTransform>();
    if (!rt) throw std::logic_error("MenuUi::pin: " + element.name() + " has no RectTransform");
    const hv::Vec2 ref = hv::Canvas::kReferenceSize;
    hv::Vec2 at = rt->anchoredPosition();
    hv::Vec2 from = rt->anchorMin();
    rt->setAnchors(anchor, anchor);
    rt->setAnchoredPosition({at.x + (from.x - anchor.x) * ref.x, at.y + (from.y - anchor.y) * ref.y});
}
