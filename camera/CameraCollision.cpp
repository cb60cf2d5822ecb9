/*
 * Places the camera behind and above the player each frame, then turns it towards the player from
 * the new position. The target is looked up once in start(), and without one the camera stays put.
 */
#include "camera/CameraCollision.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void CameraCollision::start() { TargetObject = scene().findWithTag("Player"); }

void CameraCollision::update() {
    if (!TargetObject) return;
    hv::Vec3 target = TargetObject->transform().position();
    hv::Vec3 here = transform().position();

    hv::Vec3 d = useFixedLookDirection ? fixedLookDirection : target - here;
    hv::Vec3 n = d.normalized();
    // The height is replaced on the next line, so a steep view shortens the level distance: a
    // direction of (0, -3, 4) at distance 5 leaves the camera 4 behind.
    hv::Vec3 wanted = target - n * followDistance;
    wanted.y = target.y + followHeight;

    // At speed 5 and 1/60 s, a twelfth of the gap is closed.
    hv::Vec3 next = smoothedFollow ? here + (wanted - here) * (hv::Time::deltaTime() * smoothSpeed) : wanted;
    transform().setPosition(next);

    hv::Vec3 look = (target - next).normalized();
    // Only a camera sitting on the target has no direction to look in; it
    // keeps the rotation it has.
    if (look.lengthSquared() > 0) transform().setRotation(hv::Quat::lookRotation(look));
}

void CameraCollision::reflect(hv::Reflector& r) {
    r.field("followDistance", followDistance);
    r.field("followHeight", followHeight);
    r.field("smoothedFollow", smoothedFollow);
    r.field("smoothSpeed", smoothSpeed);
    r.field("useFixedLookDirection", useFixedLookDirection);
}
