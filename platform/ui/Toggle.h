#pragma once
// An on/off switch. Changing the state through setIsOn() (or a click, which
// flips it) runs the value-changed handlers with the new state, only when
// the state actually changes; setIsOnWithoutNotify() changes it silently.
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace hv {

class Toggle : public ComponentOf<Toggle, Selectable> {
public:
    static constexpr const char* kTypeName = "Toggle";
    using Handler = std::function<void(bool)>;

    Toggle() = default;
    explicit Toggle(bool on) : m_isOn(on) {}

    bool isOn() const { return m_isOn; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { m_isOn = on; }
    // Handlers run in the order added, over the list as it was when the
    // change began. A handler may set this toggle again: that nested change
    // notifies in turn, the outer change's remaining handlers still get the
    // outer value, and the state ends as the last change left it.
    void addListener(Handler fn);
    void removeAllListeners() { m_onValueChanged.clear(); }

    // A player's click flips it, through OpCalls as "setIsOn" with the new state.
    void onPointerClick() override;
    void reflect(Reflector& r) override;

private:
    bool m_isOn = false;
    std::vector<Handler> m_onValueChanged;
};

}  // namespace hv
