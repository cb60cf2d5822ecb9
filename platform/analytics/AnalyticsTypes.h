#pragma once
// Plain data of the analytics service and its local event store.
#include <cstdint>
#include <string>
#include <vector>

namespace hv {

// Outcome of the service's dependency check.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};
// The enumerator's name, e.g. "UnavailablePermission".
const char* toString(DependencyStatus status);

struct AnalyticsParameter {
    std::string name;
    std::int64_t value = 0;
    friend bool operator==(const AnalyticsParameter&, const AnalyticsParameter&) = default;
};

// One stored event. `source` tells who sent it: the analytics service
// ("game") or the engine's own analytics ("engine").
struct AnalyticsEvent {
    std::int64_t seq = 0;  // order of recording, from 1
    std::string time;      // UTC, "2026-05-01T10:00:00.123Z"
    std::string source;
    std::string name;
    std::vector<AnalyticsParameter> params;
    std::string paramsText;  // "level=1 score=20"; "" without parameters
};

// "level=1 score=20".
std::string formatParameters(const std::vector<AnalyticsParameter>& params);

// The service's application handle.
struct AnalyticsApp {
    std::string name;
};

}  // namespace hv
