#pragma once
// Glides its own object after a target: each time the target is seen at a
// new position, a 2-second move tween restarts from where the follower is
// towards that position (the tween's default easing), so the follower always
// arrives 2 seconds of game time after the target last moved.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hv {
class GameObject;
class MoveTween;
}  // namespace hv

class Follow : public hv::ComponentOf<Follow> {
public:
    static constexpr const char* kTypeName = "Follow";
    static constexpr float kGlideSeconds = 2;

    hv::GameObject* target = nullptr;
    hv::MoveTween* tween = nullptr;
    hv::Vec3 targetLastPos;

    void start() override;
    void update() override;
    void remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) override;
    void reflect(hv::Reflector& r) override;
};
