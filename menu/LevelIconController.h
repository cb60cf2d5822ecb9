#pragma once
// One on every level button of the three grids: keeps the button usable only
// while its level is open under the stored mode's progress key. Recomputed
// every frame, so a change of "mode" or of progress shows at once. A child
// named "lock", where the button has one, is shown while the level is closed.
// The newest open level is its grid's main action: the grid opens with the
// keyboard focus there.
#include "platform/core/Component.h"

class LevelIconController : public hv::ComponentOf<LevelIconController> {
public:
    static constexpr const char* kTypeName = "LevelIconController";

    int level = 1;  // the button's level number, 1-based
    int n = 0;      // last read "TruckLevelCompleted"
    int m = 0;      // last read "parkingunlock"
    int o = 0;      // last read "TimeModeLevelCompleted"

    LevelIconController() = default;
    explicit LevelIconController(int lvl) : level(lvl) {}

    // Also as the grid opens, before the focus settles on it.
    void onEnable() override;
    void update() override;
    void reflect(hv::Reflector& r) override;
};
