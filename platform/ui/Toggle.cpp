/*
 * Switches a state and tells its handlers. Clicks and reflected calls both end in setIsOn(), so
 * they share its change check.
 */
#include "platform/ui/Toggle.h"

#include "platform/core/OpCalls.h"

namespace hv {

void Toggle::setIsOn(bool on) {
    // This also ends the recursion when a handler sets the state it was just given.
    if (on == m_isOn) return;
    m_isOn = on;
    auto handlers = m_onValueChanged;
    for (auto& fn : handlers) fn(on);
}

void Toggle::addListener(Handler fn) {
    if (fn) m_onValueChanged.push_back(std::move(fn));
}

void Toggle::onPointerClick() {
    OpCalls::run(*this, "setIsOn", OpArg{!m_isOn}, [this](const OpArg& a) { setIsOn(std::get<bool>(a)); });
}

void Toggle::reflect(Reflector& r) {
    r.field("isOn", m_isOn);
    r.field("interactable", [this] { return FieldValue{interactable()}; });
    r.opBool("setIsOn", [this](bool on) { setIsOn(on); });
}

}  // namespace hv
