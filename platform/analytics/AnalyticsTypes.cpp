/*
 * Turns dependency outcomes and event parameters into plain text.
 */
#include "platform/analytics/AnalyticsTypes.h"

namespace hv {

const char* toString(DependencyStatus status) {
    // Without a default case, compilers can warn about an enumerator that is missing here.
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired: return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "UnavailableOther";
}

std::string formatParameters(const std::vector<AnalyticsParameter>& params) {
    std::string out;
    for (auto& p : params) {
        // The space goes before each pair but the first, so none trails; an empty list gives "".
        if (!out.empty()) out += ' ';
        out += p.name + "=" + std::to_string(p.value);
    }
    return out;
}

}  // namespace hv
