#pragma once
// The showroom camera: stands `distance` in front of the stage point
// `target` on its first frame, then circles it at 10 degrees per second of
// game time about the world's up axis while enabled. SetPosition moves it
// between the showroom, the decoration shop and the truck-change poses;
// switching the component off is what stops the circling.
#include <optional>
#include <string_view>

#include "platform/core/Component.h"

namespace hv {
class GameObject;
}

class RotateAroundCar : public hv::ComponentOf<RotateAroundCar> {
public:
    static constexpr const char* kTypeName = "RotateAroundCar";
    static constexpr float kDegreesPerSecond = 10;

    enum class CameraPosition { resetPos = 0, backPos = 1, selectPos = 2, stillPos = 3, cameraModeOn = 4 };

    // Scene references (poses are taken from their world position and rotation).
    hv::GameObject* target = nullptr;
    float distance = 10;
    hv::GameObject* resetPosition = nullptr;
    hv::GameObject* truckBackPosition = nullptr;
    hv::GameObject* selectPosition = nullptr;

    void start() override;
    void lateUpdate() override;

    void SetPosition(CameraPosition pos);

    // The value's name as scripts and logs write it ("resetPos"), or "" when
    // it is none of the five.
    static const char* nameOf(CameraPosition pos);
    // Accepts a name or its number; nullopt when it is neither.
    static std::optional<CameraPosition> parse(std::string_view text);

    void remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) override;
    void reflect(hv::Reflector& r) override;

private:
    void placeAt(const hv::GameObject* pose);
};
