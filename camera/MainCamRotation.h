#pragma once
// A camera circling a fixed object at a constant height and pitch: 0.5
// degrees per frame (30 degrees per second at 60 frames per second), so its
// speed follows the frame rate.
#include "platform/core/Component.h"

namespace hv {
class GameObject;
}

class MainCamRotation : public hv::ComponentOf<MainCamRotation> {
public:
    static constexpr const char* kTypeName = "MainCamRotation";
    static constexpr float kStepDegrees = 0.5f;

    hv::GameObject* rotateAroundObj = nullptr;

    void start() override;
    void update() override;
    void remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) override;
    void reflect(hv::Reflector& r) override;

private:
    float m_pitch = 0, m_roll = 0;  // Euler x and z on the first frame, degrees
    float m_height = 0;             // world y on the first frame
};
