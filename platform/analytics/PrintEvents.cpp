/*
 * Lists a data folder's events as text, using the static reader so that no store is opened.
 */
#include "platform/analytics/PrintEvents.h"

#include <ostream>

#include "platform/analytics/AnalyticsEventStore.h"
#include "platform/core/Log.h"

namespace hv {

int printEvents(std::ostream& out, const std::filesystem::path& dataDir) {
    std::string error;
    auto events = AnalyticsEventStore::readFile(dataDir, error);
    // An empty list is still a success; only nullopt means failure.
    if (!events) {
        Log::error("analytics: cannot read " + (dataDir / AnalyticsEventStore::kFileName).string() + ": " +
                   error);
        return 1;
    }
    for (auto& e : *events) {
        out << e.seq << ' ' << e.time << ' ' << e.source << ' ' << e.name;
        // Skipped when empty, so the line has no trailing space.
        if (!e.paramsText.empty()) out << ' ' << e.paramsText;
        out << '\n';
    }
    return 0;
}

}  // namespace hv
