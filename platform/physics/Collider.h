#pragma once
// Colliders: the shapes physics sees.
//
// Ownership rule: a collider belongs to the nearest Rigidbody on its own
// object or up its parent chain. A solid collider becomes a child of that
// body's compound shape; a trigger collider gets an overlap-only object that
// follows the body. A collider with no Rigidbody above it is static (it may
// still be moved through its transform). A collider under a disabled
// Rigidbody takes no part.
//
// Units: metres along the collider object's axes, multiplied by the object's
// lossy scale; `center` is in the object's local (scaled) frame.
//
// Lifetime: in the world while enabled on an active object; shape changes
// (size, center, trigger flag, material) take effect before the next
// physics step. The Bullet objects are owned here or by the Rigidbody and
// go with the component.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/PhysicsLinks.h"

class btCollisionShape;

namespace hv {

class PhysicsWorld;
class Rigidbody;

// What a collider hands to the world: the Bullet shape, and whatever the
// shape points into (mesh data), kept alive together.
struct ColliderShape {
    std::shared_ptr<btCollisionShape> shape;
    std::shared_ptr<void> data;
};

// Surface of a collider. Two touching surfaces combine friction and
// bounciness by their mean (friction 0.6 on 0.4 slides like 0.5) and
// rolling friction by the larger of the two.
struct PhysicsMaterial {
    float friction = 0.6f;
    float bounciness = 0.f;  // restitution 0..1
    // Resists rolling: a round piece of radius r starts to roll under a
    // sideways acceleration of about g * rollingFriction / r.
    float rollingFriction = 0.f;
};

class Collider : public Component {
public:
    Collider();
    // Copies the configuration; the copy joins the world on its own.
    Collider(const Collider& other);
    ~Collider() override;

    bool isTrigger() const { return m_isTrigger; }
    void setTrigger(bool on);
    Vec3 center() const { return m_center; }
    void setCenter(Vec3 c);
    const PhysicsMaterial& material() const { return m_material; }
    void setMaterial(const PhysicsMaterial& m);
    float friction() const { return m_material.friction; }
    void setFriction(float f);

    // The Rigidbody this collider is part of, as of the last physics step;
    // nullptr for a static collider or one not yet in the world.
    Rigidbody* attachedRigidbody() const { return m_link.attached; }
    // True while the world simulates this collider.
    bool inWorld() const { return m_link.inWorld; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void fixedUpdate() override;

    // --- For the world -----------------------------------------------------
    // The shape at `scale`, centred on the object's origin (the world adds
    // `center` and the pose).
    virtual ColliderShape createShape(Vec3 scale) const = 0;
    // The shape when the collider is static; by default the same.
    virtual ColliderShape createStaticShape(Vec3 scale) const { return createShape(scale); }
    // Volume at `scale`, m^3: spreads a compound body's mass.
    virtual float volume(Vec3 scale) const = 0;
    // Concave shapes (triangle meshes, height fields) can only be static or
    // kinematic in Bullet.
    virtual bool concave() const { return false; }
    std::uint32_t physicsId() const { return m_link.id; }
    // The world's bookkeeping (engine-internal, PhysicsLinks.h).
    ColliderLink& physicsLink() { return m_link; }
    const ColliderLink& physicsLink() const { return m_link; }

protected:
    // A property of the shape changed: rebuilt before the next step.
    void shapeChanged();

private:
    bool m_isTrigger = false;
    Vec3 m_center;
    PhysicsMaterial m_material;
    ColliderLink m_link;
};

}  // namespace hv
