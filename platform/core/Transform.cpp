/*
 * Derives world poses lazily by recursing up the parent chain, keeping each part under its own bit
 * in m_kept. World setters convert into the parent's space, store only the local value and call
 * changed(), which drops the kept parts down the subtree.
 */
#include "platform/core/Transform.h"

#include "platform/core/GameObject.h"

namespace hv {

Transform* Transform::parent() const {
    auto* p = m_owner.parent();
    return p ? &p->transform() : nullptr;
}

Vec3 Transform::position() const {
    if (!(m_kept & kPosition)) {
        auto* p = parent();
        // transformPoint() derives the parent's scale, rotation and position first, so a kept
        // position here implies all three are kept there.
        m_worldPosition = p ? p->transformPoint(m_localPosition) : m_localPosition;
        m_kept |= kPosition;
    }
    return m_worldPosition;
}

Quat Transform::rotation() const {
    if (!(m_kept & kRotation)) {
        auto* p = parent();
        m_worldRotation = p ? (p->rotation() * m_localRotation).normalized() : m_localRotation;
        m_kept |= kRotation;
    }
    return m_worldRotation;
}

Vec3 Transform::lossyScale() const {
    if (!(m_kept & kScale)) {
        auto* p = parent();
        if (p) {
            Vec3 ps = p->lossyScale();
            m_worldScale = {ps.x * m_localScale.x, ps.y * m_localScale.y, ps.z * m_localScale.z};
        } else {
            m_worldScale = m_localScale;
        }
        m_kept |= kScale;
    }
    return m_worldScale;
}

void Transform::changed() {
    // Deriving any part below would have set a bit here, so the walk can stop early; repeated
    // moves without a read between them cost one test.
    if (!m_kept) return;  // and nothing below holds anything either
    m_kept = 0;
    for (GameObject* child : m_owner.children()) child->transform().changed();
}

void Transform::setPosition(Vec3 world) {
    auto* p = parent();
    m_localPosition = p ? p->inverseTransformPoint(world) : world;
    changed();
}

void Transform::setRotation(Quat world) {
    auto* p = parent();
    m_localRotation = p ? (p->rotation().inverse() * world).normalized() : world.normalized();
    changed();
}

Vec3 Transform::transformPoint(Vec3 local) const {
    Vec3 s = lossyScale();
    Vec3 scaled{local.x * s.x, local.y * s.y, local.z * s.z};
    return position() + rotation() * scaled;
}

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 d = rotation().inverse() * (world - position());
    // A zero scale has no inverse, so that axis gives 0 instead of infinity or NaN: an offset of 6
    // gives 3 at scale 2, and 0 at scale 0.
    auto div = [](float a, float b) { return b != 0 ? a / b : 0.f; };
    return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

void Transform::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = Quat::angleAxis(degrees, axis);
    Vec3 pos = position();
    // Moving first leaves the world rotation as it was, so the next line still turns the old one
    // by q.
    setPosition(point + q * (pos - point));
    setRotation(q * rotation());
}

void Transform::lookAt(Vec3 worldTarget) {
    Vec3 dir = worldTarget - position();
    // Closer than about 0.00001 units there is no usable direction, so the rotation stays.
    if (dir.lengthSquared() < 1e-10f) return;
    setRotation(Quat::lookRotation(dir));
}

}  // namespace hv
