#pragma once
// A picture drawn in its rectangle from vector shapes (no image file): the
// interface's icons, as big as the rectangle's shorter side allows, in the
// graphic's colour. Icons carry no words: a button keeps its name, and its
// caption where it has one, beside the icon.
#include "platform/ui/Graphic.h"

namespace hv {

enum class Glyph {
    None,
    Music,
    Weather,
    Engine,
    Horn,
    Beep,
    Pause,
    Camera,
    Play,
    Back,
    Next,
    Previous,
    Home,
    Replay,
    Settings,
    Close,
    Check,
    Lock,
    Coin,
    Video,
    Gift,
    Share,
    Star,
    Store,
    Truck,
    Sun,
    Moon,
    Rain,
    Snow,
    Fuel,
    Trophy,
    Clock,
    Power,
    Brush,
    Cart,
    Wheel,
    Tilt,
    Arrows,
    Stop,
    Up,
    Down,
    Left,
    Right,
};

class UiIcon : public ComponentOf<UiIcon, Graphic> {
public:
    static constexpr const char* kTypeName = "UiIcon";

    UiIcon() = default;
    explicit UiIcon(Glyph g, Color c = {1, 1, 1, 1}) : m_glyph(g) { setColor(c); }

    Glyph glyph() const { return m_glyph; }
    void setGlyph(Glyph g) { m_glyph = g; }
    // Name of the glyph, as scripts and tests see it ("horn").
    static const char* nameOf(Glyph g);

    void reflect(Reflector& r) override;

private:
    Glyph m_glyph = Glyph::None;
};

}  // namespace hv
