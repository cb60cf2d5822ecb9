/*
 * Gives the player's wording for each way a run can end; a value outside the enum yields an empty
 * string, never a null pointer.
 */
#include "play/RunControl.h"

const char* describe(RunEnd end) {
    switch (end) {
        case RunEnd::Completed: return "Level complete";
        case RunEnd::CargoLost: return "Cargo lost";
        case RunEnd::FellInWater: return "The truck fell in the water";
        case RunEnd::OutOfFuel: return "Out of fuel";
        case RunEnd::TimeUp: return "Time is up";
        case RunEnd::HitHazard: return "You hit a cone";
        case RunEnd::LeftRoad: return "The truck left the road";
    }
    return "";
}
