#pragma once
// The best time under a career or time-trial level button ("best 1:23.45"):
// shown while the button is usable (its level is open) and a best time is
// stored, hidden otherwise. Follows the store every frame, like the button's
// LevelIconController, which runs before it.
#include "platform/core/Component.h"
#include "play/BestTimes.h"

namespace hv {
class Text;
}

class LevelBestTime : public hv::ComponentOf<LevelBestTime> {
public:
    static constexpr const char* kTypeName = "LevelBestTime";

    BestTimes::Level level;
    hv::Text* label = nullptr;  // a child of the button

    LevelBestTime() = default;
    LevelBestTime(BestTimes::Level lvl, hv::Text* text) : level(lvl), label(text) {}

    void update() override;
    void reflect(hv::Reflector& r) override;
};
