// User-interface controls and the sky for the scenario runner.
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "scripting/SceneProbe.h"

namespace probe {

StepResult press(hv::Scene&, hv::GameObject&) { return std::string("press: not available yet"); }
StepResult toggle(hv::Scene&, hv::GameObject&, bool) { return std::string("toggle: not available yet"); }
std::optional<std::string> text(hv::GameObject&) { return std::nullopt; }
std::optional<float> fill(hv::GameObject&) { return std::nullopt; }
std::optional<bool> interactable(hv::GameObject&) { return std::nullopt; }
std::string skyName(hv::Scene&) { return "none"; }
StepResult screenshot(const std::string&) { return std::string("screenshot: not available yet"); }

}  // namespace probe
