#pragma once
// A fade zone: when the player's truck enters while `camera` is shown, the
// screen fade overlay starts a darkening (to about half and back) and
// `camera` is hidden. Acts once until something shows `camera` again.
#include "platform/core/Component.h"

namespace hv {
class GameObject;
}

class Cameraon3 : public hv::ComponentOf<Cameraon3> {
public:
    static constexpr const char* kTypeName = "Cameraon3";

    hv::GameObject* camera = nullptr;  // hidden on entry

    void onTriggerEnter(hv::Collider& other) override;
};
