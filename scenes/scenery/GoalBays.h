#pragma once
// What makes a parking level's target readable from the start: its bay
// painted bold yellow with white chevrons into it, yellow arrows on the
// lot along the way there, and a blue "P" board on a post just past the
// bay's head (behind the wall the level puts there). Paint lies flat on
// the ground, so nothing here stands in the drive.
#include <vector>

#include "platform/core/Math.h"

namespace scenery {

class Dressing;

struct GoalBay {
    hv::Vec3 centre;
    float width = 3, length = 8.5f;  // across and along the way in
    std::vector<hv::Vec3> route;     // from the start to the bay
};

class GoalBays {
public:
    static void paint(Dressing& dressing, const std::vector<GoalBay>& bays);
};

}  // namespace scenery
