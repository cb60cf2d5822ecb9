#pragma once
// A drop point: when the player's truck enters, the tank is refilled (to
// full at the refill rate, with the truck frozen meanwhile), the minimap's
// current item marker is hidden and the level's completion trigger opens.
// This happens on every entry.
#include "platform/core/Component.h"

namespace hv {
class GameObject;
}

class Fuel;

class DropBox : public hv::ComponentOf<DropBox> {
public:
    static constexpr const char* kTypeName = "DropBox";

    hv::GameObject* levelCompleteBox = nullptr;  // the level's goal, inactive until reached
    hv::GameObject* fuel = nullptr;              // the object carrying the Fuel gauge
    Fuel* _fuel = nullptr;                       // taken from `fuel` on the first frame
    hv::GameObject* refuelTxt = nullptr;         // the "refuel here" hint

    void start() override;
    void onTriggerEnter(hv::Collider& other) override;
    // Shows the completion trigger and hides the hint.
    void OpenCompleteBox();
    void reflect(hv::Reflector& r) override;

private:
    void takeFuel();
};
