#pragma once
// The goal of a level: a trigger volume. When the player's truck enters, the
// first active truck of `truck` stops following its route; on the next frame
// the in-run display goes, the vehicle camera gives way to the orbit camera,
// and 5 seconds of game time later the controller completes the level.
#include <vector>

#include "play/RunEnder.h"

class LevelComplete : public hv::ComponentOf<LevelComplete, RunEnder> {
public:
    static constexpr const char* kTypeName = "LevelComplete";
    static constexpr float kReportDelay = 5;

    LevelComplete() : ComponentOf(RunEnd::Completed) {}

    rotate* rotatecam = nullptr;
    hv::VehicleCamera* vehicle_cam = nullptr;
    std::vector<hv::GameObject*> truck;  // 4
    int p = 0;                           // 1 once the truck has entered

    void awake() override;
    void update() override;
    void onTriggerEnter(hv::Collider& other) override;
    void reflect(hv::Reflector& r) override;
};
