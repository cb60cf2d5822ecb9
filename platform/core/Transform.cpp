#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace hv {

Transform* Transform::parent() const {
    auto* p = m_owner.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    auto* p = parent();
    return p ? p->transformPoint(m_localPosition) : m_localPosition;
}

Quat Transform::rotation() const {
    auto* p = parent();
    return p ? (p->rotation() * m_localRotation).normalized() : m_localRotation;
}

Vec3 Transform::lossyScale() const {
    auto* p = parent();
    if (!p) return m_localScale;
    Vec3 ps = p->lossyScale();
    return {ps.x * m_localScale.x, ps.y * m_localScale.y, ps.z * m_localScale.z};
}

void Transform::setPosition(Vec3 world) {
    auto* p = parent();
    m_localPosition = p ? p->inverseTransformPoint(world) : world;
}

void Transform::setRotation(Quat world) {
    auto* p = parent();
    m_localRotation = p ? (p->rotation().inverse() * world).normalized() : world.normalized();
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 s = lossyScale();
    Vec3 scaled{local.x * s.x, local.y * s.y, local.z * s.z};
    return position() + rotation() * scaled;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 d = rotation().inverse() * (world - position());
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::angleAxis(degrees, axis);
    Vec3 pos = position();
    setPosition(point + q * (pos - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vec3 worldTarget) {
    Vec3 dir = worldTarget - position();
    if (dir.lengthSquared() < 1e-10f) return;
    setRotation(Quat::lookRotation(dir));
}

}  // namespace hv
