#pragma once
// A marker zone: writes "1" to the log when the player's truck (its own
// collider's object tagged "Player") enters and "0" when it leaves. Used to
// see in the log where a level's stretch begins and ends; nothing else.
#include "platform/core/Component.h"

class BosstArea : public hv::ComponentOf<BosstArea> {
public:
    static constexpr const char* kTypeName = "BosstArea";
    void onTriggerEnter(hv::Collider& other) override;
    void onTriggerExit(hv::Collider& other) override;
};
