#pragma once
// Sounds the horn from the driving input (the H key, a gamepad button, the
// on-screen horn): each press calls GameManager::hornplay, the operation the
// HUD's horn button calls, so every way of honking sounds the same.
#include "platform/core/Component.h"

namespace hv {
class VehicleController;
}

class HornKey : public hv::ComponentOf<HornKey> {
public:
    static constexpr const char* kTypeName = "HornKey";

    int presses() const { return m_presses; }  // since the scene started

    void update() override;
    void reflect(hv::Reflector& r) override;

private:
    hv::VehicleController* m_truck = nullptr;
    bool m_held = false;
    int m_presses = 0;
};
