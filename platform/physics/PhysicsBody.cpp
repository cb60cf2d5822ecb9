/*
 * Ties one Bullet rigid body to the shapes it points at. The body starts on an empty placeholder
 * shape, setShape swaps in the real one, and addToWorld and removeFromWorld do nothing when
 * repeated. Bullet keeps raw pointers, so a shape may be freed only after the body has stopped
 * using it.
 */
#include "platform/physics/PhysicsBody.h"

#include <btBulletDynamicsCommon.h>

namespace hv {

PhysicsBody::PhysicsBody(btDiscreteDynamicsWorld& world, Kind kind)
    : m_world(world), m_kind(kind), m_placeholder(std::make_unique<btEmptyShape>()) {
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, m_placeholder.get());
    m_body = std::make_unique<btRigidBody>(info);
    m_body->setUserPointer(this);
}

PhysicsBody::~PhysicsBody() {
    removeFromWorld();
    // Members are destroyed in reverse order, which would free m_root and m_keep before the body
    // that points at them, so the body goes first here.
    m_body.reset();
}

void PhysicsBody::setShape(ColliderShape root, std::vector<ColliderShape> keep, std::vector<Part> parts) {
    if (m_inWorld && m_body->getBroadphaseHandle()) {
        m_world.getBroadphase()->getOverlappingPairCache()->cleanProxyFromPairs(m_body->getBroadphaseHandle(),
                                                                                m_world.getDispatcher());
    }
    m_body->setCollisionShape(root.shape ? root.shape.get() : m_placeholder.get());
    // The old shapes go only now that nothing refers to them.
    m_root = std::move(root);
    m_keep = std::move(keep);
    m_parts = std::move(parts);
    if (m_inWorld) m_world.updateSingleAabb(m_body.get());
}

const PhysicsBody::Part* PhysicsBody::part(int childIndex) const {
    if (m_parts.empty()) return nullptr;
    // A lone part matches any index: -1 or 512 both return it. With three parts, index 3 returns
    // nullptr.
    if (m_parts.size() == 1) return &m_parts[0];
    if (childIndex < 0 || childIndex >= int(m_parts.size())) return nullptr;
    return &m_parts[std::size_t(childIndex)];
}

void PhysicsBody::addToWorld() {
    if (m_inWorld) return;
    // Everything collides with everything at the broadphase; the world's
    // own filter decides which pairs exist (see PhysicsWorld.cpp).
    m_world.addRigidBody(m_body.get(), 1, -1);
    m_inWorld = true;
}

void PhysicsBody::removeFromWorld() {
    if (!m_inWorld) return;
    m_world.removeRigidBody(m_body.get());
    m_inWorld = false;
}

}  // namespace hv
