#pragma once
// The benchmark's camera: each after-frame step, as the last one of the
// scene, it puts the scene's full-screen cameras on a fixed loop through the level
// (an ellipse over the middle of the level's scenery, 5 m over the ground
// beneath it, looking ahead and a little inwards), a function of game time
// only, so every run sees the same frames.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class BenchCameraPath : public hv::ComponentOf<BenchCameraPath> {
public:
    static constexpr const char* kTypeName = "BenchCameraPath";
    static constexpr float kLoopSeconds = 40;

    hv::Vec3 centre;
    hv::Vec2 radii{60, 60};
    float height = 5;

    // Fits the loop to the scene's scenery (renderers smaller than a ground
    // plate, on active objects) and its height to the ground under it.
    void fitTo(hv::Scene& scene);
    void lateUpdate() override;
    // The pose at `seconds` along the loop.
    hv::Vec3 positionAt(float seconds) const;
    hv::Quat rotationAt(float seconds) const;

private:
    // The ground's height at evenly spaced points round the loop, smoothed,
    // so the camera rides over hills and roofs instead of through them.
    void followGround(hv::Scene& scene);
    float groundAt(float seconds) const;

    float m_time = 0;
    std::vector<float> m_ground;
};
