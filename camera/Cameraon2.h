#pragma once
// A scripted-drive zone: when the player's truck enters while the vehicle
// camera is on, the vehicle camera goes off and the scene camera `cmera`
// on, and the truck, frozen for physics, is carried along `routeHolder` by
// its route follower with the active cargo frozen and fixed onto it. Acts
// once per drive (the vehicle camera stays off); nothing here restores the
// camera, the truck's physics or the cargo's parents afterwards: the level's
// goal stops the follower when the truck arrives.
#include <array>
#include <vector>

#include "platform/core/Component.h"

namespace hv {
class GameObject;
class Route;
class VehicleCamera;
}  // namespace hv

class Cameraon2 : public hv::ComponentOf<Cameraon2> {
public:
    static constexpr const char* kTypeName = "Cameraon2";

    hv::GameObject* cmera = nullptr;            // the drive's camera, shown on entry
    hv::VehicleCamera* cmeravehicle = nullptr;  // switched off on entry
    std::array<hv::GameObject*, 4> truck{};     // the scene's four trucks
    std::vector<hv::GameObject*> wood;          // cargo that may be on the truck
    hv::Route* routeHolder = nullptr;           // the drive's route

    void onTriggerEnter(hv::Collider& other) override;
};
