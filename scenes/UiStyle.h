#pragma once
// The look of the game's interface in one place: the palette and how
// panels, buttons, chips and captions are finished. The menus (MenuUi) and
// the gameplay scene (UiKit) build with it, so that every screen shares one
// style: rounded, softly shaded panels; buttons with a gloss and a shadow
// that light up under the pointer and sink when pressed; captions in
// capitals (drawn so, stored as written); icons drawn by code.
#include <string>

#include "platform/core/Math.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiIcon.h"

namespace hv {
class GameObject;
class Scene;
class Text;
}  // namespace hv

namespace uistyle {

enum class Tone {
    Primary,    // amber: the way on (play, next, buy)
    Secondary,  // blue: side ways (settings, back, tabs)
    Danger,     // red: quit, cancel
    Video,      // green: rewarded videos and free things
    Glass,      // dark and see-through: the driving view's controls
};

constexpr hv::Color kPanel{0.09f, 0.11f, 0.16f, 0.95f};
constexpr hv::Color kBackdrop{0.02f, 0.03f, 0.06f, 0.62f};
constexpr hv::Color kGold{1.0f, 0.78f, 0.22f, 1};
constexpr hv::Color kLightText{0.97f, 0.97f, 0.95f, 1};
constexpr hv::Color kDarkText{0.16f, 0.1f, 0.03f, 1};
constexpr hv::Color kMutedText{0.72f, 0.76f, 0.84f, 1};

hv::Color colorOf(Tone tone);
// The caption's colour that reads on a button of `tone`.
hv::Color textOn(Tone tone);

// A button's background of `tone`.
void button(hv::Image& background, Tone tone);
// A panel or dialog box.
void panel(hv::Image& background);
// A small rounded plate behind a value (the coins, a price).
void chip(hv::Image& background, hv::Color color);
// A round control of the driving view (pause, horn, music ...).
void roundButton(hv::Image& background);
// A round, glossy bead in its image's colour (the loading screen's dots).
void dot(hv::Image& background);
// Captions and titles are drawn in capitals.
void caption(hv::Text& text, Tone tone);
void title(hv::Text& text);

// An icon `size` pixels square centred `at` from its parent's centre, on a
// child named "icon".
hv::GameObject& icon(hv::Scene& scene, hv::GameObject& parent, hv::Glyph glyph, hv::Vec2 at, float size,
                     hv::Color color = kLightText);
// The game's logo centred `at` from its parent's centre at `scale` (1: 760
// x 170 pixels): the wordmark `name` in gold on a dark plate with a gold
// rim, a truck beside it. Its "logo" object holds the plate; the wordmark is
// its child "title".
hv::GameObject& logo(hv::Scene& scene, hv::GameObject& parent, const std::string& name, hv::Vec2 at,
                     float scale = 1);

// Puts `glyph` at the left end of a button made by a kit (a child "label"
// holds its caption), in the caption's colour; the caption keeps to the
// rest of the button. A button without a caption gets the icon centred.
hv::GameObject& withIcon(hv::Scene& scene, hv::GameObject& button, hv::Glyph glyph);
// The same with the icon over a small caption, for narrow tiles.
hv::GameObject& iconAbove(hv::Scene& scene, hv::GameObject& button, hv::Glyph glyph);

}  // namespace uistyle
