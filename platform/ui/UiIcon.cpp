/*
 * Gives each glyph a lower-case name and reports that name as an icon's state through reflection.
 * The names come from one stateless mapping, which reflect reads for the current glyph before it
 * adds the fields that graphics share.
 */
#include "platform/ui/UiIcon.h"

namespace hv {

const char* UiIcon::nameOf(Glyph g) {
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a glyph added to the enum without a name here.
    switch (g) {
        case Glyph::None: return "none";
        case Glyph::Music: return "music";
        case Glyph::Weather: return "weather";
        case Glyph::Engine: return "engine";
        case Glyph::Horn: return "horn";
        case Glyph::Beep: return "beep";
        case Glyph::Pause: return "pause";
        case Glyph::Camera: return "camera";
        case Glyph::Play: return "play";
        case Glyph::Back: return "back";
        case Glyph::Next: return "next";
        case Glyph::Previous: return "previous";
        case Glyph::Home: return "home";
        case Glyph::Replay: return "replay";
        case Glyph::Settings: return "settings";
        case Glyph::Close: return "close";
        case Glyph::Check: return "check";
        case Glyph::Lock: return "lock";
        case Glyph::Coin: return "coin";
        case Glyph::Video: return "video";
        case Glyph::Gift: return "gift";
        case Glyph::Share: return "share";
        case Glyph::Star: return "star";
        case Glyph::Store: return "store";
        case Glyph::Truck: return "truck";
        case Glyph::Sun: return "sun";
        case Glyph::Moon: return "moon";
        case Glyph::Rain: return "rain";
        case Glyph::Snow: return "snow";
        case Glyph::Fuel: return "fuel";
        case Glyph::Trophy: return "trophy";
        case Glyph::Clock: return "clock";
        case Glyph::Power: return "power";
        case Glyph::Brush: return "brush";
        case Glyph::Cart: return "cart";
        case Glyph::Wheel: return "wheel";
        case Glyph::Tilt: return "tilt";
        case Glyph::Arrows: return "arrows";
        case Glyph::Stop: return "stop";
        case Glyph::Up: return "up";
        case Glyph::Down: return "down";
        case Glyph::Left: return "left";
        case Glyph::Right: return "right";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer;
    // without this return the function would run off its end, which is undefined behaviour.
    return "none";
}

void UiIcon::reflect(Reflector& r) {
    // The lambda reads m_glyph when it is called, not when the field is registered. Only a getter
    // is passed, so this field offers no way to set the glyph by name.
    r.field("glyph", [this] { return FieldValue{std::string(nameOf(m_glyph))}; });
    reflectGraphic(r);
}

}  // namespace hv
