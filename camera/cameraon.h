#pragma once
// A camera swap zone: when the player's truck enters while `cmera2` is
// shown, `cmera2` is hidden and `cmera` shown. Acts once until something
// shows `cmera2` again.
#include "platform/core/Component.h"

namespace hv {
class GameObject;
}

class cameraon : public hv::ComponentOf<cameraon> {
public:
    static constexpr const char* kTypeName = "cameraon";

    hv::GameObject* cmera2 = nullptr;  // hidden on entry
    hv::GameObject* cmera = nullptr;   // shown on entry

    void onTriggerEnter(hv::Collider& other) override;
};
