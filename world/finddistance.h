#pragma once
// Shows a pedestrian only while the player's truck is near: `man` is active
// while the truck is within kShowDistance units (exactly that distance
// still shows it). Sits on an object above the pedestrian, so that hiding
// the pedestrian does not stop this check.
#include "platform/core/Component.h"

namespace hv {
class GameObject;
class Transform;
}  // namespace hv

class finddistance : public hv::ComponentOf<finddistance> {
public:
    static constexpr const char* kTypeName = "finddistance";
    static constexpr float kShowDistance = 100.f;

    hv::GameObject* man = nullptr;   // the pedestrian shown or hidden
    hv::Transform* other = nullptr;  // the truck's placement, looked up every frame

    void update() override;
};
