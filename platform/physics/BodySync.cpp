/*
 * Carries poses, shapes and mass between Rigidbody objects and their Bullet bodies. sync() takes
 * scene changes in: a body marked shapeDirty is rebuilt through layoutOf(), compoundOf() and
 * install(), and the others have their pose passed on. A rebuild can mark wheelsDirty, which
 * syncWheels() then acts on, and writeBack() copies simulated poses to the transforms. The Bullet
 * body's origin is the centre of mass, so bodyOffset is added on the way in and taken off on the
 * way out.
 */
#include "platform/physics/BodySync.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/BulletWorld.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelRig.h"
#include "platform/physics/WorldPose.h"

namespace hv {
namespace {

// A root object has depth 0; writeBack() sorts by this.
int depthOf(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

// Diagonal inertia of a shape about its own centre (Bullet keeps only the
// diagonal, in the body frame).
btVector3 shapeInertia(btCollisionShape& shape, float mass) {
    btVector3 inertia(0, 0, 0);
    // A concave shape is treated as a solid box of its bounds. For 12 kg and sides 1, 2, 3, k is 1
    // and the result is (13, 10, 5).
    if (shape.isConcave()) {
        btVector3 mn, mx;
        shape.getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 e = mx - mn;
        float k = mass / 12.f;
        return {k * (e.y() * e.y() + e.z() * e.z()), k * (e.x() * e.x() + e.z() * e.z()),
                k * (e.x() * e.x() + e.y() * e.y())};
    }
    shape.calculateLocalInertia(mass, inertia);
    return inertia;
}

}  // namespace

// Where a body's solid colliders sit in its object's frame.
struct BodySync::Layout {
    // One collider: the position is its centre and the rotation its own, both relative to the
    // object, while the scale is the one its shape is created at.
    struct Piece {
        Collider* collider;
        Vec3 position;
        Quat rotation;
        Vec3 scale;
        float volume;
    };
    std::vector<Piece> pieces;
    float totalVolume = 0;
    Vec3 centerOfMass;  // the body frame's offset in the object's frame
};

// What Bullet gets for a body: the compound, the shapes it points to, which
// collider each child is, and the inertia about the centre of mass.
struct BodySync::Compound {
    ColliderShape root;
    // btCompoundShape holds plain pointers to its children, so these must live as long as `root`
    // is in use.
    std::vector<ColliderShape> keep;
    // In the same order as the compound's children, so a child index finds its part.
    std::vector<PhysicsBody::Part> parts;
    btVector3 inertia{0, 0, 0};
};

void BodySync::sync(const std::vector<Rigidbody*>& bodies) {
    for (Rigidbody* rb : bodies) {
        BodyLink& link = rb->physicsLink();
        if (link.shapeDirty) {
            // The rebuild also places the body and records its pose, so nothing is left to do for
            // it here.
            rebuildShape(*rb);
            continue;
        }
        WorldPose pose = WorldPose::of(rb->gameObject());
        btRigidBody& b = link.body->body();
        if (rb->isKinematic()) {
            // Bullet derives the kinematic velocity from this move.
            b.setWorldTransform(bt::toBt(pose.position + pose.rotation * link.bodyOffset, pose.rotation));
            link.lastPosition = pose.position;
            link.lastRotation = pose.rotation;
        } else if (!nearlySame(pose.position, link.lastPosition, 1e-4f) ||
                   !nearlySame(pose.rotation, link.lastRotation)) {
            // Moved by hand (or by a parent): teleport, keeping velocity.
            btTransform t = bt::toBt(pose.position + pose.rotation * link.bodyOffset, pose.rotation);
            b.setWorldTransform(t);
            // Moved along too, or it would still hold the place before the teleport.
            b.setInterpolationWorldTransform(t);
            b.activate(true);
            // Refreshes the bounds in the broadphase, so that queries made before the next step
            // find the body at its new place.
            m_bullet.world().updateSingleAabb(&b);
            // Without this the next sync() would take the same pose for another move by hand.
            link.lastPosition = pose.position;
            link.lastRotation = pose.rotation;
        }
    }
}

void BodySync::rebuildShape(Rigidbody& rb) {
    rb.physicsLink().shapeDirty = false;
    WorldPose objectPose = WorldPose::of(rb.gameObject());
    Layout layout = layoutOf(rb, objectPose);
    // Has to be set before install(), which places the body by it.
    rb.physicsLink().bodyOffset = layout.centerOfMass;
    install(rb, objectPose, compoundOf(layout, rb.mass()));
}

BodySync::Layout BodySync::layoutOf(const Rigidbody& rb, const WorldPose& objectPose) {
    Layout out;
    Quat invRot = objectPose.rotation.inverse();
    Vec3 weighted;
    for (Collider* c : rb.physicsLink().solids) {
        WorldPose cp = WorldPose::of(c->gameObject());
        // Taken into the object's frame: with an unrotated object at x = 10 and a collider centre
        // at x = 12, pos.x is 2.
        Vec3 pos = invRot * (cp.transformPoint(c->center()) - objectPose.position);
        // The lower limit on the volume keeps totalVolume above zero, since compoundOf() divides
        // by it.
        Layout::Piece piece{c, pos, (invRot * cp.rotation).normalized(), cp.scale,
                            std::max(c->volume(cp.scale), 1e-6f)};
        out.totalVolume += piece.volume;
        weighted += pos * piece.volume;
        out.pieces.push_back(piece);
        // The flag belongs to this BodySync, so the warning comes once and not for each body.
        if (c->concave() && !rb.isKinematic() && !m_warnedConcave) {
            m_warnedConcave = true;
            Log::warning("physics: \"" + c->gameObject().name() +
                         "\" has a mesh or height-field collider on a moving body; it only collides "
                         "with convex shapes (use a ConvexCollider)");
        }
    }
    // A centre set by hand wins. Otherwise it is the mean weighted by volume: volumes 1 at x = 0
    // and 3 at x = 4 give 12 / 4 = 3. Without colliders it is the object's origin.
    out.centerOfMass = rb.centerOfMassSet() ? rb.centerOfMass()
                                            : (out.totalVolume > 0 ? weighted / out.totalVolume : Vec3{});
    return out;
}

BodySync::Compound BodySync::compoundOf(const Layout& layout, float mass) {
    Compound out;
    if (!layout.pieces.empty()) {
        // The argument turns on Bullet's tree over the children, here for compounds planned with
        // more than eight pieces.
        auto compound = std::make_shared<btCompoundShape>(layout.pieces.size() > 8);
        for (const Layout::Piece& piece : layout.pieces) {
            ColliderShape s = piece.collider->createShape(piece.scale);
            // Skipped before both addChildShape() and parts, which keeps the two lists in step.
            if (!s.shape) continue;
            // Children are placed relative to the centre of mass, because that is the body's
            // origin.
            Vec3 local = piece.position - layout.centerOfMass;
            compound->addChildShape(bt::toBt(local, piece.rotation), s.shape.get());
            out.parts.push_back({piece.collider->physicsId(), piece.collider->material()});
            // Parallel axes: each part carries mass by its volume.
            float m = mass * piece.volume / layout.totalVolume;
            // For a 10 kg body with volumes 1 and 3, the parts are worked out with 2.5 and 7.5 kg.
            btVector3 own = shapeInertia(*s.shape, m);
            btMatrix3x3 r(bt::toBt(piece.rotation));
            // Turns the part's inertia from its own axes to the body's; the diagonal alone is used
            // below.
            btMatrix3x3 tensor = r.scaled(own) * r.transpose();
            btVector3 d = bt::toBt(local);
            // Distance from the centre adds m times its square across each axis: 2 kg at (0, 0, 3)
            // adds 18 to x and y and nothing to z.
            out.inertia += btVector3(tensor[0][0] + m * (d.y() * d.y() + d.z() * d.z()),
                                     tensor[1][1] + m * (d.x() * d.x() + d.z() * d.z()),
                                     tensor[2][2] + m * (d.x() * d.x() + d.y() * d.y()));
            out.keep.push_back(std::move(s));
        }
        out.root.shape = compound;
    }
    if (out.parts.empty()) {
        // A body without colliders still moves; give it a solid ball's inertia.
        float k = 0.4f * mass * 0.25f;
        // This is 0.4 m r² with r² = 0.25, so 10 kg gives 1 on each axis. It also applies when no
        // collider produced a shape.
        out.inertia = btVector3(k, k, k);
    }
    return out;
}

void BodySync::install(Rigidbody& rb, const WorldPose& objectPose, Compound compound) {
    BodyLink& link = rb.physicsLink();
    PhysicsBody& body = *link.body;
    btRigidBody& b = body.body();
    // Called while the body still has its old shape; sleeping bodies that rested on it would
    // otherwise not react to the change.
    if (body.inWorld()) m_bullet.wakeNeighbours(&b);
    // `keep` and `parts` are moved away, but `root` is not, as the lines below still read it.
    body.setShape(compound.root, std::move(compound.keep), std::move(compound.parts));
    // Kept for applyMass(), both below and in later calls that do not rebuild the shape.
    m_inertia[&rb] = compound.inertia;
    // Fast small bodies sweep a sphere along their step instead of
    // landing deep inside thin triangles (which tips crates over).
    if (compound.root.shape) {
        btVector3 mn, mx;
        compound.root.shape->getAabb(btTransform::getIdentity(), mn, mx);
        btVector3 e = mx - mn;
        float smallest = float(std::min({e.x(), e.y(), e.z()}));
        // With a thinnest side of 0.4 m, the sweep starts above 0.2 m of motion per step and uses
        // a sphere of radius 0.16 m, which fits inside that side.
        b.setCcdMotionThreshold(0.5f * smallest);
        b.setCcdSweptSphereRadius(0.4f * smallest);
    }
    b.setWorldTransform(
        bt::toBt(objectPose.position + objectPose.rotation * link.bodyOffset, objectPose.rotation));
    b.setInterpolationWorldTransform(b.getWorldTransform());
    link.lastPosition = objectPose.position;
    link.lastRotation = objectPose.rotation;
    // The order matters: Bullet reads the static and kinematic flags when a body is added, and
    // adding can set the world's gravity on it, so applyGravity() has to follow.
    applyMass(rb);
    body.addToWorld();
    applyGravity(rb);
    b.activate(true);
    // The rig was built on the old bodyOffset, so it has to be made again.
    if (!link.wheels.empty()) link.wheelsDirty = true;
}

void BodySync::applyMass(Rigidbody& rb) {
    BodyLink& link = rb.physicsLink();
    btRigidBody& b = link.body->body();
    if (rb.isKinematic()) {
        // Bullet marks a body of mass 0 as static, so the flags are corrected after this call and
        // not before it.
        b.setMassProps(0, btVector3(0, 0, 0));
        // Kinematic, not static: Bullet must keep it among the moving
        // bodies so that it can later become dynamic in place.
        b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                            btCollisionObject::CF_KINEMATIC_OBJECT |
                            btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        // A sleeping kinematic body would stop following its object.
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        auto it = m_inertia.find(&rb);
        // Unit inertia stands in until install() has recorded a real one.
        btVector3 inertia = it != m_inertia.end() ? it->second : btVector3(1, 1, 1);
        b.setCollisionFlags((b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                       btCollisionObject::CF_KINEMATIC_OBJECT)) |
                            btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        b.setMassProps(rb.mass(), inertia);
        // Vehicles must not fall asleep under a held throttle.
        if (!link.wheels.empty())
            b.forceActivationState(DISABLE_DEACTIVATION);
        else if (b.getActivationState() == DISABLE_DEACTIVATION)
            b.forceActivationState(ACTIVE_TAG);
        // activate() does not lift DISABLE_DEACTIVATION, hence the forced state above for a body
        // that no longer needs it.
        b.activate(true);
    }
    // Bullet keeps the inverse inertia in world axes as well, and this brings it up to date with
    // the new values.
    b.updateInertiaTensor();
}

void BodySync::applyGravity(Rigidbody& rb) {
    btRigidBody& b = rb.physicsLink().body->body();
    if (rb.useGravity()) {
        b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(bt::toBt(m_gravity));
    } else {
        // The flag stops the world from handing its gravity back, for instance when the body is
        // added again; the zero clears what the body has now.
        b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b.setGravity(btVector3(0, 0, 0));
    }
}

// Changes the stored value alone, so Bullet sees it at the next applyMass(). Inertia grows in
// proportion to mass: twice the mass calls for a factor of 2.
void BodySync::scaleInertia(const Rigidbody& rb, float factor) {
    auto it = m_inertia.find(&rb);
    if (it != m_inertia.end()) it->second *= factor;
}

// All wheels are attached before any rig is rebuilt. A wheel that changes bodies marks both, and a
// body that gains four wheels is still rebuilt once.
void BodySync::syncWheels(const std::vector<WheelCollider*>& wheels, const std::vector<Rigidbody*>& bodies) {
    for (WheelCollider* w : wheels) {
        const WheelLink& link = w->physicsLink();
        if (link.resolveNeeded || !WorldPose::chainUnchanged(w->gameObject(), link.chain)) attachWheel(*w);
    }
    for (Rigidbody* rb : bodies)
        if (rb->physicsLink().wheelsDirty) rebuildRig(*rb);
}

void BodySync::attachWheel(WheelCollider& w) {
    WheelLink& link = w.physicsLink();
    link.resolveNeeded = false;
    // Records the chain that syncWheels() compares later to notice a change.
    WorldPose::of(w.gameObject(), &link.chain);
    Rigidbody* owner = w.gameObject().getComponentInParent<Rigidbody>();
    // A body outside the world counts as no owner, and the wheel stays unattached.
    if (owner && !owner->inWorld()) owner = nullptr;
    // Leaving comes before joining, so a wheel that finds the same owner again is not listed
    // twice.
    if (link.attached) {
        BodyLink& before = link.attached->physicsLink();
        eraseOne(before.wheels, &w);
        before.wheelsDirty = true;
    }
    link.attached = owner;
    if (owner) {
        owner->physicsLink().wheels.push_back(&w);
        owner->physicsLink().wheelsDirty = true;
    }
}

void BodySync::rebuildRig(Rigidbody& rb) {
    BodyLink& link = rb.physicsLink();
    link.wheelsDirty = false;
    // The old rig is destroyed before a new one is made on the same body.
    link.rig.reset();
    for (WheelCollider* w : link.wheels) w->physicsLink().index = -1;
    if (link.wheels.empty()) return;
    // Sorting by path makes the wheel order independent of the order in which wheels were
    // attached.
    std::stable_sort(link.wheels.begin(), link.wheels.end(), [](WheelCollider* a, WheelCollider* b) {
        return a->gameObject().path() < b->gameObject().path();
    });
    link.rig = std::make_unique<WheelRig>(m_bullet.world(), link.body->body(), link.wheels,
                                          WorldPose::of(rb.gameObject()), link.bodyOffset);
    // Now that the body has wheels, this switches off its falling asleep.
    applyMass(rb);
}

void BodySync::writeBack(const std::vector<Rigidbody*>& bodies) {
    m_moved.clear();
    for (Rigidbody* rb : bodies) {
        const PhysicsBody& body = *rb->physicsLink().body;
        // Kinematic bodies take their pose from the transform, and sleeping ones have not moved.
        if (rb->isKinematic() || !body.inWorld() || !body.body().isActive()) continue;
        m_moved.push_back({depthOf(rb->gameObject()), m_moved.size(), rb});
    }
    // Parents first, so that a child body's own pose wins; otherwise in
    // the order of registration.
    std::sort(m_moved.begin(), m_moved.end(), [](const Moved& a, const Moved& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
    });
    for (const Moved& m : m_moved) {
        BodyLink& link = m.rb->physicsLink();
        const btTransform& t = link.body->body().getWorldTransform();
        Quat rot = bt::toHv(t.getRotation()).normalized();
        // Undoes the offset added in sync(): an upright body with its origin at y = 5 and an
        // offset of 1 puts the object at y = 4.
        Vec3 pos = bt::toHv(t.getOrigin()) - rot * link.bodyOffset;
        Transform& tr = m.rb->gameObject().transform();
        tr.setPosition(pos);
        tr.setRotation(rot);
    }
    // The poses are read back from the transforms rather than taken from Bullet, so that rounding
    // under a parent does not look like a move by hand in the next sync().
    for (const Moved& m : m_moved) {
        WorldPose pose = WorldPose::of(m.rb->gameObject());
        m.rb->physicsLink().lastPosition = pose.position;
        m.rb->physicsLink().lastRotation = pose.rotation;
    }
}

}  // namespace hv
