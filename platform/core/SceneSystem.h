#pragma once
// A per-scene service (the physics world, render settings, ...) that a scene
// creates on first use and owns for its lifetime.
namespace hv {

class Scene;

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // One fixed physics step of dt game seconds, after the components'
    // fixedUpdate(); contacts found in it are delivered before it returns.
    virtual void fixedStep(Scene& scene, float dt) {}
    // When survivors of the previous scene have moved into this one.
    virtual void adoptSurvivors(Scene& scene) {}
};

}  // namespace hv
