#pragma once
// A fuel pump: a trigger volume with a progress bar. While the player's
// truck stands in it the bar fills by kFillStep a frame (125 frames); when
// it completes the tank is filled and kPrice coins are taken. Leaving early
// drains the bar (kDrainStep a frame) and costs nothing. The steps are per
// frame, so the bar also moves while the game is paused.
//
// The balance is tested twice: on entry, and again when the bar completes
// (coins spent meanwhile, say on the dry-tank offer, must not take the
// balance below zero). With too few coins at that point the pump fills and
// charges nothing and goes back to idle. The AudioSource on the same object,
// if any, is the pump's sound: it plays while the bar fills.
#include "platform/core/Component.h"

namespace hv {
class GameObject;
class Image;
}  // namespace hv

class pumpscript : public hv::ComponentOf<pumpscript> {
public:
    static constexpr const char* kTypeName = "pumpscript";
    static constexpr int kPrice = 100;          // coins
    static constexpr float kFillStep = 0.008f;  // bar fill per frame while filling
    static constexpr float kDrainStep = 0.02f;  // per frame while draining

    hv::Image* img = nullptr;             // the progress bar, enabled only while in use
    hv::GameObject* imgparent = nullptr;  // its container, shown only while in use
    int i = 0;                            // 0 idle, 1 filling, 2 draining

    void onTriggerEnter(hv::Collider& other) override;
    void onTriggerExit(hv::Collider& other) override;
    void update() override;
    void reflect(hv::Reflector& r) override;

private:
    void stop();
    void complete();
};
