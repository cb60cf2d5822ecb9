/*
 * Counts clicks and runs the listeners. A player's click reaches click() through OpCalls::run,
 * while code may call click() directly.
 */
#include "platform/ui/Button.h"

#include "platform/core/OpCalls.h"

namespace hv {

void Button::addListener(Listener fn) {
    // An empty std::function would throw when click() called it.
    if (fn) m_onClick.push_back(std::move(fn));
}

void Button::click() {
    ++m_clicks;
    auto listeners = m_onClick;
    for (auto& fn : listeners) fn();
}

void Button::onPointerClick() {
    OpCalls::run(*this, "click", {}, [this](const OpArg&) { click(); });
}

void Button::reflect(Reflector& r) {
    r.field("interactable", [this] { return FieldValue{interactable()}; });
    r.field("clickCount", m_clicks);
    auto op = r.ops(*this);
    op("click", &Button::click);
}

}  // namespace hv
