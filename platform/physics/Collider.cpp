/*
 * Holds a collider's settings and reports its changes to the scene's PhysicsWorld. Enabling adds
 * it there, setters go through shapeChanged(), and disabling or destroying reaches the world
 * through m_link.world, which is checked for null first.
 */
#include "platform/physics/Collider.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsWorld.h"

namespace hv {

Collider::Collider() = default;

// m_link is not copied and starts at its defaults; otherwise the copy would pass the original's
// registration off as its own.
Collider::Collider(const Collider& other)
    : Component(other),
      m_isTrigger(other.m_isTrigger),
      m_center(other.m_center),
      m_material(other.m_material) {}

Collider::~Collider() {
    if (m_link.world) m_link.world->forgetCollider(*this);
}

void Collider::setTrigger(bool on) {
    if (on == m_isTrigger) return;
    m_isTrigger = on;
    shapeChanged();
}

void Collider::setCenter(Vec3 c) {
    m_center = c;
    shapeChanged();
}

void Collider::setMaterial(const PhysicsMaterial& m) {
    m_material = m;
    shapeChanged();
}

void Collider::setFriction(float f) {
    m_material.friction = f < 0 ? 0 : f;
    shapeChanged();
}

void Collider::shapeChanged() {
    // Outside a world there is nothing to notify, and the new value just stays in its field.
    if (m_link.world) m_link.world->colliderChanged(*this);
}

void Collider::onEnable() { scene().system<PhysicsWorld>().addCollider(*this); }

void Collider::onDisable() {
    if (m_link.world) m_link.world->removeCollider(*this);
}

void Collider::onDestroy() {
    if (m_link.world) m_link.world->forgetCollider(*this);
}

void Collider::fixedUpdate() {
    // The world of an earlier scene is gone (this object survived a load).
    if (!m_link.world) scene().system<PhysicsWorld>().addCollider(*this);
}

}  // namespace hv
