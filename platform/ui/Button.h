#pragma once
// A clickable button: click() runs its listeners in the order they were
// added. Listeners are copied with the button when a template is spawned.
#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"

namespace hv {

class Button : public ComponentOf<Button, Selectable> {
public:
    static constexpr const char* kTypeName = "Button";
    using Listener = std::function<void()>;

    void addListener(Listener fn);
    void removeAllListeners() { m_onClick.clear(); }
    std::size_t listenerCount() const { return m_onClick.size(); }

    // Runs every listener. A listener may add listeners or destroy the button:
    // the run goes over the list as it was when the click began.
    void click();
    int clickCount() const { return m_clicks; }

    // A player's click (pointer, key or pad), through OpCalls as "click".
    void onPointerClick() override;
    void reflect(Reflector& r) override;

private:
    std::vector<Listener> m_onClick;
    int m_clicks = 0;
};

}  // namespace hv
