// Driving, teleport and the autopilot for the scenario runner.
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "scripting/SceneProbe.h"

namespace probe {

StepResult teleport(hv::Scene&, hv::GameObject& target, hv::Vec3 position, std::optional<float> yaw) {
    target.transform().setPosition(position);
    if (yaw) target.transform().setRotation(hv::Quat::euler(0, *yaw, 0));
    return {};
}

StepResult setDriving(hv::Scene&, float, float) { return std::string("driving: not available yet"); }
void releaseDriving(hv::Scene&) {}
StepResult startAutopilot(hv::Scene&) { return std::string("autopilot: not available yet"); }
bool autopilotDone(hv::Scene&) { return true; }
void stopAutopilot(hv::Scene&) {}

}  // namespace probe
