// Ads and analytics events for the scenario runner.
#include "scripting/SceneProbe.h"

namespace probe {

StepResult adsUnit(const std::string&, const std::string&) { return std::string("ads: not available yet"); }
StepResult adsFinish(const std::string&) { return std::string("ads: not available yet"); }
void enterScriptMode() {}
std::vector<EventRecord> events() { return {}; }

}  // namespace probe
