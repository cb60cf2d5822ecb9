#pragma once
// A button that reports press and release instead of clicks: the
// decoration shop's list scroll buttons, which scroll while held
// (MenuManager's Scroll_Down_* on press, Scroll_Up_* on release). A release
// anywhere, or the button going away, counts as a release, so a list never
// keeps scrolling after the finger has left.
#include <functional>

#include "platform/ui/Selectable.h"

class ScrollHoldButton : public hv::ComponentOf<ScrollHoldButton, hv::Selectable> {
public:
    static constexpr const char* kTypeName = "ScrollHoldButton";

    std::function<void()> onPress;
    std::function<void()> onRelease;

    ScrollHoldButton() = default;
    ScrollHoldButton(std::function<void()> press, std::function<void()> release)
        : onPress(std::move(press)), onRelease(std::move(release)) {}

    bool held() const { return m_held; }

    bool onPointerDrag(hv::Vec2 canvasPoint, const hv::UiRect& rect) override;
    void onPointerClick() override { release(); }
    void update() override;
    void onDisable() override { release(); }
    void reflect(hv::Reflector& r) override;

private:
    void release();
    bool m_held = false;
};
