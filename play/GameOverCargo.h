#pragma once
// A solid collider of a level that cargo must not touch. The first piece of
// cargo that hits it freezes the truck on the next frame, turns the camera
// into a circling, shaking one, hides the in-run display and reports the
// failure 8 seconds of game time later. Further hits change nothing.
#include "play/RunEnder.h"

class GameOverCargo : public hv::ComponentOf<GameOverCargo, RunEnder> {
public:
    static constexpr const char* kTypeName = "GameOverCargo";
    static constexpr float kReportDelay = 8;

    GameOverCargo() : ComponentOf(RunEnd::CargoLost) {}

    rotate* rotatecam = nullptr;
    hv::VehicleCamera* vehicle_cam = nullptr;
    shake* ss = nullptr;
    int n = 0;  // 1 once cargo has touched

    void awake() override;
    void update() override;
    void onCollisionEnter(const hv::Collision& contact) override;
    void reflect(hv::Reflector& r) override;
};
