#pragma once
// A hazard of a parking level (cone, barrier, wall): the player's truck that
// touches it stops dead at once; from the next frame the in-run display goes
// and the screen darkens until the fade overlay's alpha reaches 0.45, when
// the run fails, once.
#include "play/RunEnder.h"

class parkingdead : public hv::ComponentOf<parkingdead, RunEnder> {
public:
    static constexpr const char* kTypeName = "parkingdead";
    static constexpr float kThreshold = 0.45f;

    parkingdead() : ComponentOf(RunEnd::HitHazard) {}

    int p = 0;  // 1 once the truck has entered

    void awake() override;
    void update() override;
    void onTriggerEnter(hv::Collider& other) override;
    void reflect(hv::Reflector& r) override;
};
