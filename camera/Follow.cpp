/*
 * Keeps one reusable move tween and retargets it whenever the target has moved. start creates the
 * tween, so a target assigned after start has no effect: update returns while tween is null.
 */
#include "camera/Follow.h"

#include "platform/anim/MoveTween.h"
#include "platform/core/GameObject.h"

namespace {
// Vectors within 1e-5 of each other count as the same position.
bool approximately(hv::Vec3 a, hv::Vec3 b) { return (a - b).lengthSquared() < 1e-10f; }
}  // namespace

void Follow::start() {
    if (!target) return;
    targetLastPos = target->transform().position();
    tween = &hv::MoveTween::to(gameObject(), targetLastPos, kGlideSeconds);
    // The tween has to outlive its own completion, since update restarts the same one through the
    // stored pointer.
    tween->autoKill = false;
}

void Follow::update() {
    if (!target || !tween || target->isDestroyed()) return;
    hv::Vec3 now = target->transform().position();
    // Compares with the position last glided to, not last frame's, so a very slow drift adds up
    // until it passes the tolerance.
    if (approximately(now, targetLastPos)) return;
    tween->changeEndValue(now, true);
    tween->restart(true);
    targetLastPos = now;
}

void Follow::remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) {
    target = map(target);
}

void Follow::reflect(hv::Reflector& r) {
    r.field("targetLastPosX", targetLastPos.x);
    r.field("targetLastPosY", targetLastPos.y);
    r.field("targetLastPosZ", targetLastPos.z);
}
