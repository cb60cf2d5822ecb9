#pragma once
// Gives the shop's two tab buttons the look of the tab that is showing, each
// time it is enabled (when the shop panel opens): "Pressed" on the showing
// tab's animator, "Normal" on the other's.
#include "platform/core/Component.h"

namespace hv {
class GameObject;
}

class UpgradeBtnChanges : public hv::ComponentOf<UpgradeBtnChanges> {
public:
    static constexpr const char* kTypeName = "UpgradeBtnChanges";

    hv::GameObject* btnBanner = nullptr;  // tab buttons, each with an Animator
    hv::GameObject* btnPoetry = nullptr;
    hv::GameObject* BannerPanel = nullptr;  // the two tab lists
    hv::GameObject* PoetryPanel = nullptr;

    void onEnable() override;

    void remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) override;
};
