#pragma once
// What the scenario runner asks of scene objects and the subsystems behind
// them: user-interface controls, the sky, driving, ads and analytics events.
// Kept apart from the runner so that the language stays in one place.
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "scripting/ScenarioRunner.h"

namespace hv {
class GameObject;
class Scene;
}  // namespace hv

namespace probe {

// On screen: set and active in the hierarchy.
bool shown(const hv::GameObject* o);

// Clicks the button (or toggle) on `target` as a player would: it must be
// active, enabled and interactable, and the topmost control at its centre.
StepResult press(hv::Scene& scene, hv::GameObject& target);
StepResult toggle(hv::Scene& scene, hv::GameObject& target, bool on);
// nullopt when the object has no such control.
std::optional<std::string> text(hv::GameObject& target);
std::optional<float> fill(hv::GameObject& target);
std::optional<bool> interactable(hv::GameObject& target);
std::string skyName(hv::Scene& scene);
// The path of the control with the keyboard and gamepad focus, "" for none.
std::string focusPath(hv::Scene& scene);

StepResult teleport(hv::Scene& scene, hv::GameObject& target, hv::Vec3 position,
                    std::optional<float> yawDegrees);
// One line per rigid body in the world, in scene order: its path, then
// position, rotation (x y z w) and velocity as exact hex floats, so that two
// runs compare bit for bit.
std::vector<std::string> bodyPoses(hv::Scene& scene);
// Holds driving input on the player's truck for the coming frames; steering
// as a held key gives it, or as a stick does (`analog`).
StepResult setDriving(hv::Scene& scene, float throttle, float steer, bool analog = false);
void releaseDriving(hv::Scene& scene);
// Starts the autopilot; `done` tells whether it has reached the goal.
StepResult startAutopilot(hv::Scene& scene);
bool autopilotDone(hv::Scene& scene);
// "completed", or what ended the run otherwise ("" while it goes on).
std::string autopilotOutcome(hv::Scene& scene);
void stopAutopilot(hv::Scene& scene);

StepResult adsUnit(const std::string& unit, const std::string& state);
StepResult adsFinish(const std::string& result);
// Script mode for the ad networks: every unit starts empty.
void enterScriptMode();

struct EventRecord {
    std::string name;
    std::string params;
};
std::vector<EventRecord> events();

StepResult screenshot(const std::string& file);

}  // namespace probe
