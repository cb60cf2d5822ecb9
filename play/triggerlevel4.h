#pragma once
// A zone that opens a level's goal: whatever enters switches `onnn` and the
// goal on and `arrowoff` off, hides the minimap's item marker and asks the
// controller to rebuild its body list from the truck and the current cargo;
// only the player's truck also switches `offf` off.
#include "platform/core/Component.h"

namespace hv {
class GameObject;
}

class triggerlevel4 : public hv::ComponentOf<triggerlevel4> {
public:
    static constexpr const char* kTypeName = "triggerlevel4";

    hv::GameObject* offf = nullptr;
    hv::GameObject* onnn = nullptr;
    hv::GameObject* arrowoff = nullptr;
    hv::GameObject* levelCompleteBox = nullptr;

    void onTriggerEnter(hv::Collider& other) override;
};
