#pragma once
// A stand-alone gauge filler: each call of FuelFill tops the image on this
// object up by 1 % of a full gauge per second of the frame's game time. Bound
// to a control in the scene; nothing in the game calls it by itself.
#include "platform/core/Component.h"

namespace hv {
class Image;
}

class FuelFilling : public hv::ComponentOf<FuelFilling> {
public:
    static constexpr const char* kTypeName = "FuelFilling";
    static constexpr float kRate = 0.01f;  // gauge fractions per second

    float fuelValue = 0;        // the fill after the last FuelFill
    hv::Image* fuel = nullptr;  // the image on this object, taken on the first frame

    void start() override;
    void FuelFill();
    void reflect(hv::Reflector& r) override;
};
