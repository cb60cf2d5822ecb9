#pragma once
// A plain chase camera: trails its target at `followDistance` along the
// camera-to-target direction, at `followHeight` above the target, and looks
// at it. It keeps to the side where it already is, so it swings behind the
// truck only as the truck drives away; it does not test for obstacles.
//
// normalise(v) is zero for |v| <= 1e-5: with the camera exactly on the
// target it goes straight above it and looks down.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {
class GameObject;
}

class CameraCollision : public hv::ComponentOf<CameraCollision> {
public:
    static constexpr const char* kTypeName = "CameraCollision";

    hv::GameObject* TargetObject = nullptr;  // the object tagged "Player", taken on the first frame
    float followDistance = 5;                // world units
    float followHeight = 2;                  // above the target
    bool smoothedFollow = false;
    float smoothSpeed = 5;  // per second; not clamped, so long frames overshoot
    bool useFixedLookDirection = false;
    hv::Vec3 fixedLookDirection{1, 1, 1};  // camera to target

    void start() override;
    void update() override;
    void reflect(hv::Reflector& r) override;
};
