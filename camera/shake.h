#pragma once
// Camera shake with a screen flash. While shakeDuration is above 0 the shaken
// object jitters around its rest position within shakeAmount units;
// shakeDuration runs down by dt x decreaseFactor, then the object sits
// exactly at rest. The flash group fades in over one second of game time and
// out over the next, once per component (enabling it again does not restart
// the flash).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {
class CanvasGroup;
class GameObject;
}  // namespace hv

class shake : public hv::ComponentOf<shake> {
public:
    static constexpr const char* kTypeName = "shake";

    hv::GameObject* camObject = nullptr;  // this object when not set
    hv::CanvasGroup* grp = nullptr;       // the flash overlay
    float shakeDuration = 0;              // seconds of shaking left
    float shakeAmount = 0.7f;             // world units
    float decreaseFactor = 1;
    bool fadein = true;
    bool fadeout = false;

    void awake() override;
    void onEnable() override;
    void update() override;
    void remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) override;
    void reflect(hv::Reflector& r) override;

    hv::Vec3 restPosition() const { return m_rest; }

private:
    hv::Vec3 m_rest;
};
