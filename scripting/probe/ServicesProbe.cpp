// Ads and analytics events for the scenario runner.
#include "platform/ads/AdTypes.h"
#include "platform/ads/HouseAdServer.h"
#include "platform/analytics/AnalyticsService.h"
#include "scripting/SceneProbe.h"

namespace probe {

// The state is parsed before the server is touched, so a misspelt state changes no unit, and it is
// the one reported when both words are wrong.
StepResult adsUnit(const std::string& unit, const std::string& state) {
    auto fill = hv::parseAdFill(state);
    if (!fill) return "expected ready or empty, got \"" + state + "\"";
    if (!hv::HouseAdServer::current().setFill(unit, *fill))
        return "expected a known ad unit, got \"" + unit + "\"";
    return {};
}

// The result word is checked first, so a bad one leaves the ad on screen as it was.
StepResult adsFinish(const std::string& result) {
    auto finish = hv::parseAdFinish(result);
    if (!finish) return "expected completed, skipped or failed, got \"" + result + "\"";
    if (!hv::HouseAdServer::current().finishShownAd(*finish))
        return std::string("expected an ad on screen, got none");
    return {};
}

void enterScriptMode() { hv::HouseAdServer::current().setScriptMode(true); }

// Copies the whole store in its order, so a position in one result can serve as a starting point
// in a later one while the store only grows.
std::vector<EventRecord> events() {
    std::vector<EventRecord> out;
    for (const auto& e : hv::AnalyticsService::current().store().events())
        out.push_back({e.name, e.paramsText});
    return out;
}

}  // namespace probe
