#pragma once
// Marks a panel or dialog of the interface: the object it sits on and
// everything below it. While shown (active, under an enabled canvas):
//   - the topmost shown panel in draw order holds the keyboard and gamepad
//     focus (EventSystem): the arrow keys, the d-pad and the left stick move
//     it among the panel's usable buttons and toggles, Enter, Space and pad A
//     press the focused one, and the back key (Escape, pad B) presses the
//     panel's cancel control when it has one;
//   - a modal panel takes every press and click aimed at what is drawn under
//     it (UiEvents), so nothing behind it reacts.
// When a panel comes on top, the focus goes to its main action, or back to
// where it was if a dialog over the panel has just closed.
#include "platform/core/Component.h"

namespace hv {

class UiPanel : public ComponentOf<UiPanel> {
public:
    static constexpr const char* kTypeName = "UiPanel";

    UiPanel() = default;
    explicit UiPanel(GameObject* main, GameObject* cancel = nullptr)
        : mainAction(main), cancelAction(cancel) {}

    // The control focused when the panel opens (Start, Go, Next, Yes);
    // unset or unusable: the first usable control in reading order.
    GameObject* mainAction = nullptr;
    // What the back key presses (a dialog's No or close); unset: the back
    // key passes on to the game.
    GameObject* cancelAction = nullptr;
    bool modal = true;

    // Kept in the scene's index of the interface (UiIndex).
    ~UiPanel() override;
    void onEnable() override;
    void onDisable() override;
    void remapReferences(const std::function<GameObject*(GameObject*)>& map) override {
        mainAction = map(mainAction);
        cancelAction = map(cancelAction);
    }
    void reflect(Reflector& r) override { r.field("modal", modal); }
};

}  // namespace hv
