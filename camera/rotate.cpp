/*
 * Finds the truck and places the camera once in start, then orbits it in lateUpdate.
 */
#include "camera/rotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

void rotate::start() {
    target = scene().findWithTag("Player");
    if (!target) {
        hv::Log::warning("rotate: no object tagged Player to circle");
        return;
    }
    hv::Quat q = transform().rotation();
    // Steps back along the camera's own forward axis without turning it, so the truck lies
    // straight ahead.
    transform().setPosition(target->transform().position() + q * hv::Vec3{0, 0, -distance});
}

void rotate::lateUpdate() {
    if (!target || target->isDestroyed()) return;
    // Turning about world up keeps the camera's height; at speed 10 a 0.02 s frame turns it 0.2
    // degrees.
    transform().rotateAround(target->transform().position(), hv::Vec3::up(), speed * hv::Time::deltaTime());
}

void rotate::reflect(hv::Reflector& r) {
    r.field("enabled", [this] { return hv::FieldValue{enabled()}; });
    r.field("distance", distance);
    r.field("speed", speed);
}
