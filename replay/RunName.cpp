/*
 * Builds the short name of a run from its selection, and turns such a name into part of a file
 * name.
 */
#include "replay/RunName.h"

#include <cstdio>
#include <cstdlib>

#include "play/RunSelection.h"

std::string runName(const RunSelection& run) {
    switch (run.mode) {
        case RunMode::Career: return "career:" + std::to_string(run.level.value_or(1));
        case RunMode::TimeTrial: return "timetrial:" + std::to_string(run.level.value_or(1));
        case RunMode::Parking: return "parking:" + std::to_string(run.parkingLevel);
        case RunMode::Free: return "free";
        case RunMode::None: break;
    }
    return "none";
}

// "career:3" splits at the colon into "career" and 3, giving "career_03"; "free" has no colon and
// comes back unchanged.
std::string fileNameOf(const std::string& runName) {
    auto colon = runName.find(':');
    if (colon == std::string::npos) return runName;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%s_%02d", runName.substr(0, colon).c_str(),
                  std::atoi(runName.c_str() + colon + 1));
    return buf;
}
