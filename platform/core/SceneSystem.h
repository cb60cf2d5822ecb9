#pragma once
// A per-scene service (the physics world, render settings, ...) that a scene
// creates on first use and owns for its lifetime.
namespace hv {

class Input;
class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // One fixed physics step of dt game seconds, after the components'
    // fixedUpdate(); contacts found in it are delivered before it returns.
    virtual void fixedStep(Scene& scene, float dt) {}
    // In the frame's input step, after the backends have polled: a system
    // may act on the input and consume what it took (the interface's
    // pointer and key routing).
    virtual void inputStep(Scene& scene, Input& input) {}
    // When survivors of the previous scene have moved into this one.
    virtual void adoptSurvivors(Scene& scene) {}
};

}  // namespace hv
