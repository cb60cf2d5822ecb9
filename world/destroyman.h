#pragma once
// A pedestrian hit by the player's truck: the hit sound plays, the fall clip
// replaces the walk, the walk along its route stops, the body gets a push
// (kForwardPush along its own forward axis, then kUpPush along its own up
// axis, each once in the default force mode) and the pedestrian's parent
// object is removed kRemoveDelay seconds later. Every contact with the truck
// repeats this until the object is gone.
//
// Pedestrians walk as kinematic bodies carried by their route follower; the
// hit hands the body to physics so that the push and the fall act on it.
#include <memory>

#include "platform/core/Component.h"

namespace hv {
class Animation;
class AudioSource;
struct AnimationClip;
}  // namespace hv

class destroyman : public hv::ComponentOf<destroyman> {
public:
    static constexpr const char* kTypeName = "destroyman";
    static constexpr float kForwardPush = 400.f;  // N, along the pedestrian's forward axis
    static constexpr float kUpPush = 200.f;       // N, along its up axis
    static constexpr float kRemoveDelay = 4.f;    // game seconds

    hv::AudioSource* hitsound = nullptr;
    std::shared_ptr<hv::AnimationClip> anim2;  // the fall clip
    hv::Animation* anim1 = nullptr;            // this object's animation player, taken at the hit

    void onCollisionEnter(const hv::Collision& contact) override;
};
