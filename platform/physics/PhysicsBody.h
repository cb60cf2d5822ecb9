#pragma once
// One Bullet collision object and the shapes it owns, held by the component
// it stands for (a Rigidbody, or a static or trigger Collider). RAII: the
// destructor takes the object out of its Bullet world and frees the shapes.
// Engine-internal; the game sees Rigidbody and Collider only.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/Collider.h"

class btCollisionShape;
class btDiscreteDynamicsWorld;
class btRigidBody;

namespace hv {

class Rigidbody;

class PhysicsBody {
public:
    enum class Kind {
        Rigid,    // a Rigidbody's compound of solid colliders
        Static,   // a solid or trigger collider with no Rigidbody above it
        Trigger,  // a trigger collider carried by a Rigidbody
    };
    // One part of the shape: which collider it is and its surface.
    struct Part {
        std::uint32_t colliderId = 0;
        PhysicsMaterial material;
    };

    PhysicsBody(btDiscreteDynamicsWorld& world, Kind kind);
    ~PhysicsBody();
    PhysicsBody(const PhysicsBody&) = delete;
    PhysicsBody& operator=(const PhysicsBody&) = delete;

    Kind kind() const { return m_kind; }
    btRigidBody& body() { return *m_body; }
    const btRigidBody& body() const { return *m_body; }

    // Replaces the shape. `root` is what Bullet sees; `keep` holds the child
    // shapes and mesh data it points to. Pairs of the old shape are cleaned
    // first, so cached contact algorithms never outlive their shapes.
    void setShape(ColliderShape root, std::vector<ColliderShape> keep, std::vector<Part> parts);
    bool hasShape() const { return bool(m_root.shape); }

    // Which part a contact point's child index (or, for a single shape, any
    // index) refers to; nullptr when out of range.
    const Part* part(int childIndex) const;
    const std::vector<Part>& parts() const { return m_parts; }

    void addToWorld();
    void removeFromWorld();
    bool inWorld() const { return m_inWorld; }

    // Who this object stands for, read by the world's filters and events.
    Rigidbody* rigidbody = nullptr;  // the body it belongs to (Rigid, Trigger)
    bool trigger = false;            // no contact response: overlap only

private:
    btDiscreteDynamicsWorld& m_world;
    Kind m_kind;
    std::unique_ptr<btCollisionShape> m_placeholder;
    std::unique_ptr<btRigidBody> m_body;
    ColliderShape m_root;
    std::vector<ColliderShape> m_keep;
    std::vector<Part> m_parts;
    bool m_inWorld = false;
};

}  // namespace hv
