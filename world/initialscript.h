#pragma once
// The instruction zone at the start of a level: when the player's truck
// enters, it stops the truck dead and shows the current level's instruction
// panel, whose button calls GameManager::instructionfalse (which switches
// this zone's object off through `initials`).
#include <vector>

#include "platform/core/Component.h"

namespace hv {
class GameObject;
}

class initialscript : public hv::ComponentOf<initialscript> {
public:
    static constexpr const char* kTypeName = "initialscript";

    // The instance of the current scene, set on its first frame.
    static inline initialscript* initials = nullptr;

    std::vector<hv::GameObject*> instruction;  // per career level
    int n = 0;                                 // "StartTruckLevel", read on the first frame

    void start() override;
    void onTriggerEnter(hv::Collider& other) override;
    void onDestroy() override;
    void reflect(hv::Reflector& r) override { r.field("n", n); }

private:
    void takeLevel();
};
