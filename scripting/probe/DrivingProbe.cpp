// Driving, teleport, body poses and the autopilot for the scenario runner.
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "scripting/Autopilot.h"
#include "scripting/SceneProbe.h"

namespace probe {

// With a yaw, the new rotation is that yaw alone, with no pitch or roll.
StepResult teleport(hv::Scene&, hv::GameObject& target, hv::Vec3 position, std::optional<float> yaw) {
    // Moves the body with the object, so physics does not pull it back.
    if (yaw)
        hv::PhysicsWorld::teleport(target, position, hv::Quat::euler(0, *yaw, 0));
    else
        hv::PhysicsWorld::teleport(target, position);
    return {};
}

std::vector<std::string> bodyPoses(hv::Scene& scene) {
    std::vector<std::string> lines;
    for (hv::Rigidbody* rb : scene.findObjectsOfType<hv::Rigidbody>()) {
        // A body outside the physics world gets no line, so two runs also differ when a body has
        // entered or left it.
        if (!rb->inWorld()) continue;
        hv::Vec3 p = rb->position(), v = rb->velocity();
        hv::Quat q = rb->rotation();
        std::ostringstream line;
        // Hex floats lose no bits, where the default six digits could print two neighbouring
        // values alike. The stream is new for each body, so the format is set each time.
        line << std::hexfloat << rb->gameObject().path() << " (" << p.x << " " << p.y << " " << p.z << ") ("
             << q.x << " " << q.y << " " << q.z << " " << q.w << ") (" << v.x << " " << v.y << " " << v.z
             << ")";
        lines.push_back(line.str());
    }
    return lines;
}

// Builds a fresh input on each call, so nothing carries over from an earlier one. The values go to
// the truck as given, with no clamping here.
StepResult setDriving(hv::Scene& scene, float throttle, float steer, bool analog) {
    auto* truck = hv::VehicleController::findPlayer(scene);
    if (!truck) return std::string("expected the player's truck, got none");
    hv::DrivingInput in;
    in.throttle = throttle;
    in.steer = steer;
    in.analogSteer = analog;
    truck->holdInput(in);
    return {};
}

// Without a player's truck there is nothing to release, so this passes silently where setDriving
// reports a failure.
void releaseDriving(hv::Scene& scene) {
    if (auto* truck = hv::VehicleController::findPlayer(scene)) truck->releaseInput();
}

StepResult startAutopilot(hv::Scene& scene) {
    if (scene.name() != "GamePlay") return "expected the gameplay scene, got \"" + scene.name() + "\"";
    Autopilot::attach(scene);
    return {};
}

// Done when the run has ended either way; a failure has said why in the log.
bool autopilotDone(hv::Scene& scene) {
    // A missing autopilot counts as done, so a wait on it ends at once instead of using up its
    // frames. Done does not mean success: autopilotOutcome tells the two apart.
    Autopilot* a = Autopilot::find(scene);
    return !a || a->finished();
}

std::string autopilotOutcome(hv::Scene& scene) {
    Autopilot* a = Autopilot::find(scene);
    return a ? a->outcome() : std::string("the autopilot is gone");
}

void stopAutopilot(hv::Scene& scene) {
    // Destroys the whole object that carries the autopilot, not just the component.
    if (Autopilot* a = Autopilot::find(scene)) scene.destroy(&a->gameObject());
}

}  // namespace probe
