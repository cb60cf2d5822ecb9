#pragma once
// Water: once the player's truck has entered, the screen darkens every frame
// until the fade overlay's alpha reaches 0.6; then the in-run display goes
// and the run fails, once. The AudioSource on the same object, if any, is the
// splash of the truck going in.
#include "play/RunEnder.h"

class GameOverWater : public hv::ComponentOf<GameOverWater, RunEnder> {
public:
    static constexpr const char* kTypeName = "GameOverWater";
    static constexpr float kThreshold = 0.6f;

    GameOverWater() : ComponentOf(RunEnd::FellInWater) {}

    int m = 0;  // 1 once the truck has entered

    void awake() override;
    void update() override;
    void onTriggerEnter(hv::Collider& other) override;
    void reflect(hv::Reflector& r) override;
};
