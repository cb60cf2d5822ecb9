#pragma once
// The few user-interface pieces the gameplay scene is made of: canvases,
// panels, labels, images and buttons, laid out on the 1280 x 720 reference
// canvas (y down) and anchored to its edges, which hold on wider and taller
// screens. A button is named after the operation it calls, and given the
// component whose operation that is, calls it through the component's
// binding ("NextLevel", "OpenBanner(0)"). Panels and dialogs hold the
// keyboard focus while they are on top (focus()).
#include <functional>
#include <string>

#include "platform/core/Math.h"
#include "scenes/UiStyle.h"

namespace hv {
class Button;
class Component;
class GameObject;
class Image;
class Scene;
class Selectable;
class Text;
class UiPanel;
}  // namespace hv

class UiKit {
public:
    explicit UiKit(hv::Scene& scene) : m_scene(scene) {}

    // A root canvas; inactive when `active` is false.
    hv::GameObject& canvas(const std::string& name, int sortOrder, bool active);
    // A rectangle centred `at` pixels from the anchor point of its parent.
    hv::GameObject& rect(hv::GameObject& parent, const std::string& name, hv::Vec2 anchor, hv::Vec2 at,
                         hv::Vec2 size);
    // A modal panel: a dimmed backdrop over the whole canvas, which takes
    // the clicks aimed at what lies below, with an opaque box of `size`
    // centred `at` pixels from the middle as its child "box". Content goes
    // into the panel itself, placed from the middle like the box.
    hv::GameObject& panel(hv::GameObject& parent, const std::string& name, hv::Vec2 size, bool active,
                          hv::Color color = kPanelColour, hv::Vec2 at = {0, 0});
    // Makes `panel` hold the keyboard focus while it is on top (UiPanel):
    // `main` has the focus when it opens, the back key presses `cancel` (a
    // dialog's No or close; without one the back key passes on).
    static hv::UiPanel& focus(hv::GameObject& panel, hv::Selectable* main, hv::Selectable* cancel = nullptr);
    hv::Text& label(hv::GameObject& parent, const std::string& name, const std::string& text, hv::Vec2 anchor,
                    hv::Vec2 at, hv::Vec2 size, int fontSize = 26);
    hv::Image& image(hv::GameObject& parent, const std::string& name, hv::Vec2 anchor, hv::Vec2 at,
                     hv::Vec2 size, hv::Color color);
    hv::Button& button(hv::GameObject& parent, const std::string& name, const std::string& caption,
                       hv::Vec2 anchor, hv::Vec2 at, std::function<void()> onClick,
                       hv::Vec2 size = {220, 64});
    // A button named after the operation of `target` that it calls.
    hv::Button& button(hv::GameObject& parent, const std::string& op, const std::string& caption,
                       hv::Vec2 anchor, hv::Vec2 at, hv::Component& target, hv::Vec2 size = {220, 64});
    // A round control of the driving view showing `glyph` instead of words,
    // named after the operation of `target` that it calls.
    hv::Button& iconButton(hv::GameObject& parent, const std::string& op, hv::Glyph glyph, hv::Vec2 anchor,
                           hv::Vec2 at, hv::Component& target, hv::Vec2 size);

    static constexpr hv::Vec2 kCentre{0.5f, 0.5f};
    static constexpr hv::Vec2 kTopLeft{0, 0};
    static constexpr hv::Vec2 kTopRight{1, 0};
    static constexpr hv::Vec2 kBottomLeft{0, 1};
    static constexpr hv::Vec2 kBottomRight{1, 1};
    static constexpr hv::Vec2 kTop{0.5f, 0};
    static constexpr hv::Vec2 kBottom{0.5f, 1};
    static constexpr hv::Color kPanelColour = uistyle::kPanel;
    // Labels this size and over are titles, drawn in capitals.
    static constexpr int kTitleSize = 30;
    static constexpr hv::Color kBackdropColour = uistyle::kBackdrop;

private:
    hv::Scene& m_scene;
};
