#pragma once
// The pose of a scene object: local position, rotation and scale relative to
// its parent, and the world pose derived from the parent chain. The world
// pose is kept once derived, until this transform, an ancestor or the
// parent changes: asking for it again costs nothing, and it is the same
// value, bit for bit, as deriving it afresh.
#include "platform/core/Math.h"

namespace hv {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    Vec3 localPosition() const { return m_localPosition; }
    Quat localRotation() const { return m_localRotation; }
    Vec3 localScale() const { return m_localScale; }
    void setLocalPosition(Vec3 p) {
        m_localPosition = p;
        changed();
    }
    void setLocalRotation(Quat q) {
        m_localRotation = q.normalized();
        changed();
    }
    void setLocalScale(Vec3 s) {
        m_localScale = s;
        changed();
    }
    Vec3 localEulerAngles() const { return m_localRotation.eulerAngles(); }
    void setLocalEulerAngles(Vec3 deg) {
        m_localRotation = Quat::euler(deg);
        changed();
    }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void setPositionAndRotation(Vec3 world, Quat rot) {
        setPosition(world);
        setRotation(rot);
    }
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 deg) { setRotation(Quat::euler(deg)); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Rotates about the object's own axes by Euler degrees.
    void rotate(Vec3 deg) {
        m_localRotation = (m_localRotation * Quat::euler(deg)).normalized();
        changed();
    }
    // Rotates about a world axis through a world point.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);
    void lookAt(Vec3 worldTarget);

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const { return rotation() * local; }

    GameObject& gameObject() const { return m_owner; }
    Transform* parent() const;

    // The world pose of this transform and everything below it must be
    // derived again (its object has a new parent).
    void changed();

private:
    enum Kept : unsigned char { kPosition = 1, kRotation = 2, kScale = 4 };

    GameObject& m_owner;
    Vec3 m_localPosition;
    Quat m_localRotation;
    Vec3 m_localScale = Vec3::one();
    // The world pose as last derived, and which parts of it still hold.
    // A part holds only while the parent's parts it came from hold, so a
    // transform with none held has none held below it either.
    mutable Vec3 m_worldPosition;
    mutable Quat m_worldRotation;
    mutable Vec3 m_worldScale;
    mutable unsigned char m_kept = 0;
};

}  // namespace hv
