#pragma once
// Builds the menu's user-interface objects in one look: panels, modal
// dialogs, buttons with a label, texts and toggles, placed in canvas pixels
// relative to the parent's centre as they stand on the 1280 x 720 reference
// canvas, y down; pin() then holds an element to an edge of a wider or
// taller screen. Every panel and dialog holds the keyboard focus while it is
// on top (UiKit::focus). Every button click also plays the menu's click sound
// when one is given. A button named after
// an operation of a component calls it through the component's binding.
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "scenes/UiStyle.h"

namespace hv {
class AudioSource;
class Button;
class Component;
class GameObject;
class Scene;
class Selectable;
class Text;
class Toggle;
class UiPanel;
}  // namespace hv

class MenuUi {
public:
    // The palette of the game's style (scenes/UiStyle.h); a button's colour
    // picks its tone.
    struct Theme {
        hv::Color panel{0.07f, 0.09f, 0.13f, 0.86f};
        hv::Color dim = uistyle::kBackdrop;
        hv::Color dialog = uistyle::kPanel;
        hv::Color button = uistyle::colorOf(uistyle::Tone::Primary);
        hv::Color secondary = uistyle::colorOf(uistyle::Tone::Secondary);
        hv::Color danger = uistyle::colorOf(uistyle::Tone::Danger);
        hv::Color video = uistyle::colorOf(uistyle::Tone::Video);
        hv::Color text = uistyle::kLightText;
        hv::Color darkText = uistyle::kDarkText;
    };
    // Texts this size and over are titles, drawn in capitals.
    static constexpr int kTitleSize = 30;

    MenuUi(hv::Scene& scene, hv::AudioSource* clickSource) : m_scene(scene), m_click(clickSource) {}

    const Theme& theme() const { return m_theme; }
    hv::Scene& scene() const { return m_scene; }

    // A plain container filling its parent (no graphic, clicks pass through).
    hv::GameObject& group(hv::GameObject& parent, const std::string& name, bool active = true);
    // A rectangle with a background colour at `pos` (centre offset) of `size`.
    hv::GameObject& box(hv::GameObject& parent, const std::string& name, hv::Vec2 pos, hv::Vec2 size,
                        hv::Color color, bool blocksClicks = false);
    // A full-screen modal panel: a dimmed backdrop that swallows clicks with
    // a centred box of `size` as its first child. The dialog's content goes
    // straight into the panel (after the box, so over it), placed from the
    // centre like the box, and so is addressed as "panel/control".
    hv::GameObject& modal(hv::GameObject& parent, const std::string& name, hv::Vec2 size,
                          bool active = false);
    // The centred box of a modal panel. Controls put here are addressed as
    // "panel/box/control"; put them in the panel itself for "panel/control".
    static hv::GameObject& boxOf(hv::GameObject& modalPanel);
    hv::Button& button(hv::GameObject& parent, const std::string& name, const std::string& label,
                       hv::Vec2 pos, hv::Vec2 size, std::function<void()> onClick, hv::Color color);
    hv::Button& button(hv::GameObject& parent, const std::string& name, const std::string& label,
                       hv::Vec2 pos, hv::Vec2 size, std::function<void()> onClick) {
        return button(parent, name, label, pos, size, std::move(onClick), m_theme.button);
    }
    // A button named after the operation of `target` that it calls
    // ("PlayLevel(3)": PlayLevel with 3).
    hv::Button& button(hv::GameObject& parent, const std::string& op, const std::string& label, hv::Vec2 pos,
                       hv::Vec2 size, hv::Component& target, hv::Color color);
    hv::Button& button(hv::GameObject& parent, const std::string& op, const std::string& label, hv::Vec2 pos,
                       hv::Vec2 size, hv::Component& target) {
        return button(parent, op, label, pos, size, target, m_theme.button);
    }
    hv::Text& text(hv::GameObject& parent, const std::string& name, const std::string& value, hv::Vec2 pos,
                   hv::Vec2 size, int fontSize = 28);
    hv::Toggle& toggle(hv::GameObject& parent, const std::string& name, const std::string& label,
                       hv::Vec2 pos, bool on);

    // Holds an element placed on the reference canvas to the point of its
    // parent at `anchor` ((0, 0) top-left, (1, 1) bottom-right): where it is
    // at 1280 x 720, and as far from that edge on other screens. The parent
    // must fill the canvas (a panel or group).
    static void pin(hv::GameObject& element, hv::Vec2 anchor);
    static constexpr hv::Vec2 kTopLeft{0, 0}, kTop{0.5f, 0}, kTopRight{1, 0}, kLeft{0, 0.5f}, kRight{1, 0.5f},
        kBottomLeft{0, 1}, kBottom{0.5f, 1}, kBottomRight{1, 1};

private:
    uistyle::Tone toneOf(hv::Color c) const;
    hv::GameObject& rect(hv::GameObject& parent, const std::string& name, hv::Vec2 pos, hv::Vec2 size);

    hv::Scene& m_scene;
    hv::AudioSource* m_click;
    Theme m_theme;
};
