#pragma once
// The HUD's speedometer: the player's truck's speed in whole km/h on a text
// (backing up reads as a positive speed), and, when given, a bar filled to
// the share of the truck's top speed. Reads the vehicle each frame; rounds
// so that a truck at rest reads 0 and does not flicker between two values.
#include "platform/core/Component.h"

namespace hv {

class Image;
class Text;
class VehicleController;

class Speedometer : public ComponentOf<Speedometer> {
public:
    static constexpr const char* kTypeName = "Speedometer";

    VehicleController* vehicle = nullptr;  // unset: the scene's player truck
    Text* reading = nullptr;               // "42"
    Image* bar = nullptr;                  // filled 0..1 of the top speed

    // The speed shown now, km/h.
    int shown() const { return m_shown; }

    void update() override;
    void reflect(Reflector& r) override;

private:
    int m_shown = -1;
};

}  // namespace hv
