#include "platform/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/BulletConvert.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactTracker.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/PhysicsBroadphase.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/WheelRig.h"
#include "platform/physics/WorldPose.h"

namespace hv {
namespace {

const PhysicsBody* recordOf(const btCollisionObject* o) {
    return o ? static_cast<const PhysicsBody*>(o->getUserPointer()) : nullptr;
}

bool isDynamic(const PhysicsBody& b) { return !b.body().isStaticOrKinematicObject(); }

// Contacts matter when something moves by physics, or a trigger is involved.
bool reportable(const PhysicsBody& a, const PhysicsBody& b) {
    return a.trigger || b.trigger || isDynamic(a) || isDynamic(b);
}

}  // namespace

// Named rather than anonymous: Impl holds these two, and a member of a type
// in an anonymous namespace warns when sources are compiled in batches.
namespace worldparts {

// Pairs that can never matter are not even kept: parts of one body, and two
// static colliders.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = recordOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        auto* b = recordOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return true;
        if (a->rigidbody && a->rigidbody == b->rigidbody) return false;
        return !(a->kind() == PhysicsBody::Kind::Static && b->kind() == PhysicsBody::Kind::Static);
    }
};

// Skips the narrow phase for pairs that can neither push nor report (a
// kinematic truck on the static road); their manifolds stand still.
class Dispatcher : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        if (!btCollisionDispatcher::needsCollision(a, b)) return false;
        auto* ra = recordOf(a);
        auto* rb = recordOf(b);
        return !ra || !rb || reportable(*ra, *rb);
    }
};

}  // namespace worldparts

namespace {

// Friction and bounce combine by their mean, rolling resistance by the
// larger: a log's bark resists rolling on a smooth steel bed. The parts are
// looked up by child index.
bool combineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                      const btCollisionObjectWrapper* w1, int, int index1) {
    auto* b0 = recordOf(w0->getCollisionObject());
    auto* b1 = recordOf(w1->getCollisionObject());
    PhysicsMaterial m0, m1;
    if (b0)
        if (auto* p = b0->part(index0)) m0 = p->material;
    if (b1)
        if (auto* p = b1->part(index1)) m1 = p->material;
    cp.m_combinedFriction = 0.5f * (m0.friction + m1.friction);
    cp.m_combinedRestitution = 0.5f * (m0.bounciness + m1.bounciness);
    float rolling = std::max(m0.rollingFriction, m1.rollingFriction);
    if (rolling > 0) {
        // Bullet's solver caps a contact's rolling impulse at the coefficient
        // itself, whatever the load, so a heavy log would roll where a light
        // one holds. Scaled by the weight per step of the lighter moving
        // body, the cap becomes coefficient x load, as it should be.
        float mass = 0;
        for (const btCollisionObjectWrapper* w : {w0, w1}) {
            const btRigidBody* b = btRigidBody::upcast(w->getCollisionObject());
            if (b && b->getInvMass() > 0) {
                float m = 1.f / float(b->getInvMass());
                mass = mass > 0 ? std::min(mass, m) : m;
            }
        }
        rolling *= std::max(1.f, mass * 9.81f * Time::kFixedStep);
    }
    cp.m_combinedRollingFriction = rolling;
    cp.m_combinedSpinningFriction = rolling;
    return true;
}

// Wakes the dynamic bodies touching `body`: after its shape or pose changed
// under them, sleeping neighbours must look again.
void wakeNeighbours(btDiscreteDynamicsWorld& world, const btCollisionObject* body) {
    btDispatcher* d = world.getDispatcher();
    for (int i = 0; i < d->getNumManifolds(); ++i) {
        btPersistentManifold* m = d->getManifoldByIndexInternal(i);
        const btCollisionObject* other = nullptr;
        if (m->getBody0() == body) other = m->getBody1();
        if (m->getBody1() == body) other = m->getBody0();
        if (other && !other->isStaticOrKinematicObject())
            const_cast<btCollisionObject*>(other)->activate(true);
    }
}

int depthOf(const GameObject& o) {
    int d = 0;
    for (const GameObject* p = o.parent(); p; p = p->parent()) ++d;
    return d;
}

template <class T>
void eraseOne(std::vector<T*>& v, T* item) {
    v.erase(std::remove(v.begin(), v.end(), item), v.end());
}

// Diagonal inertia of a shape about its own centre (Bullet keeps only the
// diagonal, in the body frame).
btVector3 shapeInertia(btCollisionShape& shape, float mass) {
    btVector3 inertia(0, 0, 0);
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

// The solver's early stop: the largest change, squared, that a sweep of
// every contact may make to one contact's velocity and still be the last.
constexpr float kSolverResidual = 3e-4f;  // (m/s)^2, about 1.7 cm/s

}  // namespace

struct PhysicsWorld::Impl {
    PhysicsWorld& self;
    btDefaultCollisionConfiguration config;
    worldparts::Dispatcher dispatcher{&config};
    PhysicsBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    worldparts::PairFilter filter;
    ContactTracker contacts;

    std::vector<Collider*> colliders;  // in the world, order of registration
    std::vector<Rigidbody*> bodies;
    std::vector<WheelCollider*> wheels;
    std::map<std::uint32_t, Collider*> alive;  // every collider that knows this world
    std::vector<Rigidbody*> aliveBodies;
    std::vector<WheelCollider*> aliveWheels;
    bool resolveAll = true;
    std::uint32_t nextId = 1;
    std::uint64_t steps = 0;
    Vec3 gravity{0, -9.81f, 0};
    bool warnedConcave = false;

    explicit Impl(PhysicsWorld& owner) : self(owner) {
        // Several contact points from the first touch of a flat face: with
        // one, a crate landing flat on a mesh floor pivots on it and tips.
        config.setConvexConvexMultipointIterations(3, 3);
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(bt::toBt(gravity));
        // Static objects keep their boxes; the ones we move are updated by hand.
        world.setForceUpdateAllAabbs(false);
        gContactAddedCallback = &combineMaterials;
        // Two friction directions, kept from step to step: with one, a stack
        // of light crates creeps off a truck's bed under plain acceleration.
        world.getSolverInfo().m_solverMode |=
            SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
        // Iterations stop early once a sweep changed no contact's velocity
        // by more than kSolverResidual allows: cargo resting on a moving bed
        // settles in a few sweeps, and only bumps, braking and crashes use
        // all ten.
        world.getSolverInfo().m_leastSquaresResidualThreshold = kSolverResidual;
    }

    // --- colliders -----------------------------------------------------------
    enum class Mode { None, Part, Carried, Static };

    void detach(Collider& c) {
        if (Rigidbody* rb = c.m_attached) {
            if (!c.m_ownBody) {
                eraseOne(rb->m_solids, &c);
                rb->m_shapeDirty = true;
            }
            eraseOne(rb->m_triggers, &c);
        }
        if (c.m_ownBody) wakeNeighbours(world, &c.m_ownBody->body());
        c.m_ownBody.reset();
        c.m_attached = nullptr;
    }

    Mode currentMode(const Collider& c) const {
        if (c.m_ownBody) return c.m_attached ? Mode::Carried : Mode::Static;
        return c.m_attached ? Mode::Part : Mode::None;
    }

    void buildOwnBody(Collider& c, const WorldPose& pose, PhysicsBody::Kind kind) {
        auto body = std::make_unique<PhysicsBody>(world, kind);
        body->trigger = c.isTrigger();
        body->rigidbody = c.m_attached;
        btRigidBody& b = body->body();
        int flags = b.getCollisionFlags();
        if (c.isTrigger())
            flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        else
            flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (kind == PhysicsBody::Kind::Trigger) {
            // Moved by us each step; never static, never asleep.
            flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
            b.setActivationState(DISABLE_DEACTIVATION);
        }
        b.setCollisionFlags(flags);
        ColliderShape shape = kind == PhysicsBody::Kind::Static && !c.isTrigger()
                                  ? c.createStaticShape(pose.scale)
                                  : c.createShape(pose.scale);
        body->setShape(shape, {}, {{c.m_id, c.material()}});
        b.setWorldTransform(bt::toBt(pose.transformPoint(c.center()), pose.rotation));
        b.setInterpolationWorldTransform(b.getWorldTransform());
        body->addToWorld();
        c.m_lastPosition = pose.position;
        c.m_lastRotation = pose.rotation;
        c.m_lastScale = pose.scale;
        c.m_ownBody = std::move(body);
    }

    void resolve(Collider& c) {
        WorldPose pose = WorldPose::of(c.gameObject(), &c.m_chain);
        Rigidbody* owner = c.gameObject().getComponentInParent<Rigidbody>();
        Mode want = Mode::Static;
        if (owner) want = !owner->m_inWorld ? Mode::None : c.isTrigger() ? Mode::Carried : Mode::Part;
        Rigidbody* wantAttached = want == Mode::Part || want == Mode::Carried ? owner : nullptr;
        bool rebuild = c.m_resolveNeeded;  // shape or flags changed
        c.m_resolveNeeded = false;
        c.m_resolvedOwner = owner;
        if (!rebuild && currentMode(c) == want && c.m_attached == wantAttached) return;

        detach(c);
        c.m_attached = wantAttached;
        switch (want) {
            case Mode::None: break;
            case Mode::Part:
                owner->m_solids.push_back(&c);
                std::sort(owner->m_solids.begin(), owner->m_solids.end(),
                          [](Collider* a, Collider* b) { return a->m_id < b->m_id; });
                owner->m_shapeDirty = true;
                break;
            case Mode::Carried:
                owner->m_triggers.push_back(&c);
                buildOwnBody(c, pose, PhysicsBody::Kind::Trigger);
                break;
            case Mode::Static: buildOwnBody(c, pose, PhysicsBody::Kind::Static); break;
        }
    }

    // A body joining or leaving changes the owner of the colliders in its
    // object and below only; the rest of the world stays as it is (with
    // traffic coming and going, resolving every collider each time made
    // each car cost as much as all the others).
    void resolveBelow(GameObject& object) {
        for (Collider* c : object.getComponentsInChildren<Collider>(true))
            if (c->m_world == &self && c->m_inWorld) c->m_resolveNeeded = true;
    }

    void syncColliders() {
        bool all = resolveAll;
        resolveAll = false;
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            Collider& c = *colliders[i];
            bool moved = !WorldPose::chainUnchanged(c.gameObject(), c.m_chain);
            // A new parent means a new pose inside the body: rebuild.
            if (moved) c.m_resolveNeeded = true;
            if (all || c.m_resolveNeeded) {
                resolve(c);
                continue;
            }
            if (!c.m_ownBody) continue;
            // Static colliders may be moved through their transform; carried
            // triggers follow their object.
            WorldPose pose = WorldPose::of(c.gameObject());
            if (!nearlySame(pose.scale, c.m_lastScale)) {
                c.m_resolveNeeded = true;
                resolve(c);
                continue;
            }
            if (nearlySame(pose.position, c.m_lastPosition) && nearlySame(pose.rotation, c.m_lastRotation))
                continue;
            btRigidBody& b = c.m_ownBody->body();
            b.setWorldTransform(bt::toBt(pose.transformPoint(c.center()), pose.rotation));
            world.updateSingleAabb(&b);
            if (c.m_ownBody->kind() == PhysicsBody::Kind::Static) wakeNeighbours(world, &b);
            c.m_lastPosition = pose.position;
            c.m_lastRotation = pose.rotation;
        }
    }

    // --- rigid bodies --------------------------------------------------------
    void rebuildShape(Rigidbody& rb) {
        rb.m_shapeDirty = false;
        WorldPose objPose = WorldPose::of(rb.gameObject());
        Quat invRot = objPose.rotation.inverse();

        struct Child {
            Collider* c;
            Vec3 pos;
            Quat rot;
            Vec3 scale;
            float volume;
        };
        std::vector<Child> children;
        float totalVolume = 0;
        Vec3 weighted;
        for (Collider* c : rb.m_solids) {
            WorldPose cp = WorldPose::of(c->gameObject());
            Vec3 pos = invRot * (cp.transformPoint(c->center()) - objPose.position);
            Child ch{c, pos, (invRot * cp.rotation).normalized(), cp.scale,
                     std::max(c->volume(cp.scale), 1e-6f)};
            totalVolume += ch.volume;
            weighted += pos * ch.volume;
            children.push_back(ch);
            if (c->concave() && !rb.isKinematic() && !warnedConcave) {
                warnedConcave = true;
                Log::warning("physics: \"" + c->gameObject().name() +
                             "\" has a mesh or height-field collider on a moving body; it only collides "
                             "with convex shapes (use a ConvexCollider)");
            }
        }
        Vec3 com = rb.m_comSet ? rb.m_com : (totalVolume > 0 ? weighted / totalVolume : Vec3{});
        rb.m_bodyOffset = com;

        ColliderShape root;
        std::vector<ColliderShape> keep;
        std::vector<PhysicsBody::Part> parts;
        btVector3 inertia(0, 0, 0);
        if (!children.empty()) {
            auto compound = std::make_shared<btCompoundShape>(children.size() > 8);
            for (const Child& ch : children) {
                ColliderShape s = ch.c->createShape(ch.scale);
                if (!s.shape) continue;
                Vec3 local = ch.pos - com;
                compound->addChildShape(bt::toBt(local, ch.rot), s.shape.get());
                parts.push_back({ch.c->m_id, ch.c->material()});
                // Parallel axes: each part carries mass by its volume.
                float m = rb.m_mass * ch.volume / totalVolume;
                btVector3 own = shapeInertia(*s.shape, m);
                btMatrix3x3 r(bt::toBt(ch.rot));
                btMatrix3x3 tensor = r.scaled(own) * r.transpose();
                btVector3 d = bt::toBt(local);
                inertia += btVector3(tensor[0][0] + m * (d.y() * d.y() + d.z() * d.z()),
                                     tensor[1][1] + m * (d.x() * d.x() + d.z() * d.z()),
                                     tensor[2][2] + m * (d.x() * d.x() + d.y() * d.y()));
                keep.push_back(std::move(s));
            }
            root.shape = compound;
        }
        if (parts.empty()) {
            // A body without colliders still moves; give it a solid ball's inertia.
            float k = 0.4f * rb.m_mass * 0.25f;
            inertia = btVector3(k, k, k);
        }
        PhysicsBody& body = *rb.m_body;
        btRigidBody& b = body.body();
        if (body.inWorld()) wakeNeighbours(world, &b);
        body.setShape(root, std::move(keep), std::move(parts));
        m_inertia[&rb] = inertia;
        // Fast small bodies sweep a sphere along their step instead of
        // landing deep inside thin triangles (which tips crates over).
        if (root.shape) {
            btVector3 mn, mx;
            root.shape->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 e = mx - mn;
            float smallest = float(std::min({e.x(), e.y(), e.z()}));
            b.setCcdMotionThreshold(0.5f * smallest);
            b.setCcdSweptSphereRadius(0.4f * smallest);
        }
        b.setWorldTransform(bt::toBt(objPose.position + objPose.rotation * com, objPose.rotation));
        b.setInterpolationWorldTransform(b.getWorldTransform());
        rb.m_lastPosition = objPose.position;
        rb.m_lastRotation = objPose.rotation;
        applyMass(rb);
        body.addToWorld();
        applyGravity(rb);
        b.activate(true);
        if (!rb.m_wheels.empty()) rb.m_wheelsDirty = true;
    }

    std::map<const Rigidbody*, btVector3> m_inertia;

    void applyMass(Rigidbody& rb) {
        btRigidBody& b = rb.m_body->body();
        if (rb.m_kinematic) {
            b.setMassProps(0, btVector3(0, 0, 0));
            // Kinematic, not static: Bullet must keep it among the moving
            // bodies so that it can later become dynamic in place.
            b.setCollisionFlags((b.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                                btCollisionObject::CF_KINEMATIC_OBJECT |
                                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            b.forceActivationState(DISABLE_DEACTIVATION);
        } else {
            auto it = m_inertia.find(&rb);
            btVector3 inertia = it != m_inertia.end() ? it->second : btVector3(1, 1, 1);
            b.setCollisionFlags((b.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT |
                                                           btCollisionObject::CF_KINEMATIC_OBJECT)) |
                                btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
            b.setMassProps(rb.m_mass, inertia);
            // Vehicles must not fall asleep under a held throttle.
            if (!rb.m_wheels.empty())
                b.forceActivationState(DISABLE_DEACTIVATION);
            else if (b.getActivationState() == DISABLE_DEACTIVATION)
                b.forceActivationState(ACTIVE_TAG);
            b.activate(true);
        }
        b.updateInertiaTensor();
    }

    void applyGravity(Rigidbody& rb) {
        btRigidBody& b = rb.m_body->body();
        if (rb.m_useGravity) {
            b.setFlags(b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(bt::toBt(gravity));
        } else {
            b.setFlags(b.getFlags() | BT_DISABLE_WORLD_GRAVITY);
            b.setGravity(btVector3(0, 0, 0));
        }
    }

    void syncBodies() {
        for (Rigidbody* rb : bodies) {
            if (rb->m_shapeDirty) {
                rebuildShape(*rb);
                continue;
            }
            WorldPose pose = WorldPose::of(rb->gameObject());
            btRigidBody& b = rb->m_body->body();
            if (rb->m_kinematic) {
                // Bullet derives the kinematic velocity from this move.
                b.setWorldTransform(
                    bt::toBt(pose.position + pose.rotation * rb->m_bodyOffset, pose.rotation));
                rb->m_lastPosition = pose.position;
                rb->m_lastRotation = pose.rotation;
            } else if (!nearlySame(pose.position, rb->m_lastPosition, 1e-4f) ||
                       !nearlySame(pose.rotation, rb->m_lastRotation)) {
                // Moved by hand (or by a parent): teleport, keeping velocity.
                btTransform t = bt::toBt(pose.position + pose.rotation * rb->m_bodyOffset, pose.rotation);
                b.setWorldTransform(t);
                b.setInterpolationWorldTransform(t);
                b.activate(true);
                world.updateSingleAabb(&b);
                rb->m_lastPosition = pose.position;
                rb->m_lastRotation = pose.rotation;
            }
        }
    }

    // Scratch for writeBack(), kept so that a step allocates nothing.
    struct Moved {
        int depth;
        std::size_t order;
        Rigidbody* rb;
    };
    std::vector<Moved> moved;

    void writeBack() {
        moved.clear();
        for (Rigidbody* rb : bodies) {
            if (rb->m_kinematic || !rb->m_body->inWorld() || !rb->m_body->body().isActive()) continue;
            moved.push_back({depthOf(rb->gameObject()), moved.size(), rb});
        }
        // Parents first, so that a child body's own pose wins; otherwise in
        // the order of registration.
        std::sort(moved.begin(), moved.end(), [](const Moved& a, const Moved& b) {
            return a.depth != b.depth ? a.depth < b.depth : a.order < b.order;
        });
        for (auto& [depth, order, rb] : moved) {
            const btTransform& t = rb->m_body->body().getWorldTransform();
            Quat rot = bt::toHv(t.getRotation()).normalized();
            Vec3 pos = bt::toHv(t.getOrigin()) - rot * rb->m_bodyOffset;
            Transform& tr = rb->gameObject().transform();
            tr.setPosition(pos);
            tr.setRotation(rot);
        }
        for (auto& [depth, order, rb] : moved) {
            WorldPose pose = WorldPose::of(rb->gameObject());
            rb->m_lastPosition = pose.position;
            rb->m_lastRotation = pose.rotation;
        }
    }

    // --- wheels --------------------------------------------------------------
    void syncWheels() {
        for (WheelCollider* w : wheels) {
            if (!w->m_resolveNeeded && WorldPose::chainUnchanged(w->gameObject(), w->m_chain)) continue;
            w->m_resolveNeeded = false;
            WorldPose::of(w->gameObject(), &w->m_chain);
            Rigidbody* owner = w->gameObject().getComponentInParent<Rigidbody>();
            if (owner && !owner->m_inWorld) owner = nullptr;
            if (w->m_attached) {
                eraseOne(w->m_attached->m_wheels, w);
                w->m_attached->m_wheelsDirty = true;
            }
            w->m_attached = owner;
            if (owner) {
                owner->m_wheels.push_back(w);
                owner->m_wheelsDirty = true;
            }
        }
        for (Rigidbody* rb : bodies) {
            if (!rb->m_wheelsDirty) continue;
            rb->m_wheelsDirty = false;
            rb->m_rig.reset();
            for (WheelCollider* w : rb->m_wheels) w->m_index = -1;
            if (rb->m_wheels.empty()) continue;
            std::stable_sort(rb->m_wheels.begin(), rb->m_wheels.end(),
                             [](WheelCollider* a, WheelCollider* b) {
                                 return a->gameObject().path() < b->gameObject().path();
                             });
            rb->m_rig = std::make_unique<WheelRig>(world, rb->m_body->body(), rb->m_wheels,
                                                   WorldPose::of(rb->gameObject()), rb->m_bodyOffset);
            applyMass(*rb);
        }
    }

    // --- events --------------------------------------------------------------
    const PhysicsBody* bodyOf(std::uint32_t id) const {
        auto it = alive.find(id);
        if (it == alive.end() || !it->second->m_inWorld) return nullptr;
        Collider* c = it->second;
        if (c->m_ownBody) return c->m_ownBody.get();
        if (c->m_attached && c->m_attached->m_body) return c->m_attached->m_body.get();
        return nullptr;
    }

    Collider* lookup(std::uint32_t id) const {
        auto it = alive.find(id);
        return it == alive.end() ? nullptr : it->second;
    }

    template <class Fn>
    static void forEachReceiver(Collider& c, Fn fn) {
        GameObject* objects[2] = {&c.gameObject(), nullptr};
        if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != &c.gameObject())
            objects[1] = &rb->gameObject();
        for (GameObject* o : objects) {
            if (!o) continue;
            std::vector<Component*> receivers;
            for (auto& comp : o->components()) receivers.push_back(comp.get());
            for (Component* comp : receivers)
                if (comp->isActiveAndEnabled()) fn(*comp);
        }
    }

    void deliver(const ContactTracker::Event& e) {
        using Type = ContactTracker::Event::Type;
        if (e.trigger) {
            for (int side = 0; side < 2; ++side) {
                Collider* self = lookup(side == 0 ? e.a : e.b);
                Collider* other = lookup(side == 0 ? e.b : e.a);
                if (!self || !other) return;
                forEachReceiver(*self, [&](Component& comp) {
                    // Looked up again: an earlier receiver may have destroyed it.
                    Collider* o = lookup(side == 0 ? e.b : e.a);
                    if (!o) return;
                    if (e.type == Type::Begin)
                        comp.onTriggerEnter(*o);
                    else
                        comp.onTriggerExit(*o);
                });
            }
            return;
        }
        if (e.type != Type::Begin) return;  // no hook for the end of a collision
        for (int side = 0; side < 2; ++side) {
            std::uint32_t selfId = side == 0 ? e.a : e.b, otherId = side == 0 ? e.b : e.a;
            Collider* self = lookup(selfId);
            Collider* other = lookup(otherId);
            if (!self || !other) return;
            Collision hit;
            hit.collider = other;
            hit.gameObject = &other->gameObject();
            hit.rigidbody = other->attachedRigidbody();
            hit.thisCollider = self;
            hit.point = e.point;
            hit.normal = side == 0 ? e.normalTowardsA : -e.normalTowardsA;
            // Speeds from before the step: the solver has already stopped the impact.
            Vec3 vSelf = self->attachedRigidbody()
                             ? self->attachedRigidbody()->pointVelocityBeforeStep(e.point)
                             : Vec3{};
            Vec3 vOther = hit.rigidbody ? hit.rigidbody->pointVelocityBeforeStep(e.point) : Vec3{};
            hit.relativeVelocity = vSelf - vOther;
            hit.impulse = e.impulse;
            forEachReceiver(*self, [&](Component& comp) {
                if (!lookup(otherId) || !lookup(selfId)) return;
                comp.onCollisionEnter(hit);
            });
        }
    }

    void processContacts() {
        auto frozen = [this](std::uint32_t a, std::uint32_t b) {
            const PhysicsBody* ba = bodyOf(a);
            const PhysicsBody* bb = bodyOf(b);
            return ba && bb && !reportable(*ba, *bb);
        };
        auto events = contacts.update(dispatcher, reportable, frozen);
        for (const auto& e : events) deliver(e);
    }

    void detachEverything() {
        for (auto& [id, c] : alive) {
            c->m_ownBody.reset();
            c->m_attached = nullptr;
            c->m_resolvedOwner = nullptr;
            c->m_inWorld = false;
            c->m_world = nullptr;
        }
        for (WheelCollider* w : aliveWheels) {
            w->m_attached = nullptr;
            w->m_inWorld = false;
            w->m_world = nullptr;
        }
        for (Rigidbody* rb : aliveBodies) {
            rb->m_rig.reset();
            rb->m_body.reset();
            rb->m_solids.clear();
            rb->m_triggers.clear();
            rb->m_wheels.clear();
            rb->m_inWorld = false;
            rb->m_world = nullptr;
        }
        alive.clear();
        aliveBodies.clear();
        aliveWheels.clear();
        colliders.clear();
        bodies.clear();
        wheels.clear();
    }
};

PhysicsWorld::PhysicsWorld() : m(std::make_unique<Impl>(*this)) {}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (survivors of a scene load) drop
    // their Bullet objects now and join the next scene's world on their own.
    m->detachEverything();
}

Vec3 PhysicsWorld::gravity() const { return m->gravity; }

void PhysicsWorld::setGravity(Vec3 g) {
    m->gravity = g;
    m->world.setGravity(bt::toBt(g));
    for (Rigidbody* rb : m->bodies)
        if (rb->m_body) m->applyGravity(*rb);
}

std::uint64_t PhysicsWorld::stepCount() const { return m->steps; }
int PhysicsWorld::objectCount() const { return m->world.getNumCollisionObjects(); }
btDiscreteDynamicsWorld& PhysicsWorld::bullet() { return m->world; }

void PhysicsWorld::fixedStep(Scene&, float dt) {
    m->syncColliders();
    m->syncBodies();
    m->syncWheels();
    for (Rigidbody* rb : m->bodies) {
        if (rb->m_rig) rb->m_rig->applyInputs(dt);
        const btRigidBody& b = rb->m_body->body();
        rb->m_stepStartLinear = bt::toHv(b.getLinearVelocity());
        rb->m_stepStartAngular = bt::toHv(b.getAngularVelocity());
    }
    // Exactly one Bullet step of dt: the engine owns the fixed rate.
    m->world.stepSimulation(dt, 0, dt);
    ++m->steps;
    m->writeBack();
    for (Rigidbody* rb : m->bodies)
        if (rb->m_rig) rb->m_rig->readBack(dt);
    m->processContacts();
}

std::optional<RaycastHit> PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                                bool hitTriggers) {
    Vec3 dir = direction.normalized();
    if (dir.lengthSquared() == 0 || maxDistance <= 0) return std::nullopt;
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        using ClosestRayResultCallback::ClosestRayResultCallback;
        bool triggers = false;
        int part = -1;  // child of a compound that was hit
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            return triggers || o->hasContactResponse();
        }
        btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
            // Bullet names the compound's child in the triangle index.
            if (r.m_hitFraction <= m_closestHitFraction)
                part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
            return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
        }
    };
    btVector3 from = bt::toBt(origin), to = bt::toBt(origin + dir * maxDistance);
    Callback cb(from, to);
    cb.triggers = hitTriggers;
    // Bullet's default ray test against convex shapes drifts by decimetres
    // on large boxes (a 2 km ground); the GJK cast is exact.
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    m->world.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.point = bt::toHv(cb.m_hitPointWorld);
    hit.normal = bt::toHv(cb.m_hitNormalWorld).normalized();
    hit.distance = float(cb.m_closestHitFraction) * maxDistance;
    if (auto* rec = recordOf(cb.m_collisionObject)) {
        hit.rigidbody = rec->rigidbody;
        if (const PhysicsBody::Part* p = rec->part(cb.part)) hit.collider = m->lookup(p->colliderId);
    }
    return hit;
}

void PhysicsWorld::teleport(GameObject& object, Vec3 position) {
    teleport(object, position, object.transform().rotation());
}

void PhysicsWorld::teleport(GameObject& object, Vec3 position, Quat rotation) {
    object.transform().setPosition(position);
    object.transform().setRotation(rotation);
    for (Rigidbody* rb : object.getComponentsInChildren<Rigidbody>()) {
        WorldPose pose = WorldPose::of(rb->gameObject());
        rb->teleport(pose.position, pose.rotation);
    }
}

// --- registration ------------------------------------------------------------

void PhysicsWorld::addCollider(Collider& c) {
    if (c.m_world != this) {
        c.m_world = this;
        c.m_id = m->nextId++;
        m->alive[c.m_id] = &c;
    }
    if (c.m_inWorld) return;
    c.m_inWorld = true;
    c.m_resolveNeeded = true;
    c.m_chain.clear();
    m->colliders.push_back(&c);
}

void PhysicsWorld::removeCollider(Collider& c) {
    if (!c.m_inWorld) return;
    c.m_inWorld = false;
    m->detach(c);
    eraseOne(m->colliders, &c);
}

void PhysicsWorld::forgetCollider(Collider& c) {
    removeCollider(c);
    m->alive.erase(c.m_id);
    c.m_world = nullptr;
}

void PhysicsWorld::colliderChanged(Collider& c) { c.m_resolveNeeded = true; }

void PhysicsWorld::addRigidbody(Rigidbody& rb) {
    if (rb.m_world != this) {
        rb.m_world = this;
        rb.m_id = m->nextId++;
        m->aliveBodies.push_back(&rb);
    }
    if (rb.m_inWorld) return;
    rb.m_inWorld = true;
    rb.m_body = std::make_unique<PhysicsBody>(m->world, PhysicsBody::Kind::Rigid);
    rb.m_body->rigidbody = &rb;
    btRigidBody& b = rb.m_body->body();
    b.setSleepingThresholds(0.15f, 0.2f);
    b.setLinearVelocity(bt::toBt(rb.m_pendingVelocity));
    b.setAngularVelocity(bt::toBt(rb.m_pendingAngular * bt::kDegToRad));
    rb.applyDamping();
    rb.applyConstraints();
    // Mass from the start, so that an impulse before the first step counts;
    // the shape's inertia comes with the first step.
    m->applyMass(rb);
    rb.m_shapeDirty = true;
    m->bodies.push_back(&rb);
    // Colliders below it now belong to it.
    m->resolveBelow(rb.gameObject());
}

void PhysicsWorld::removeRigidbody(Rigidbody& rb) {
    if (!rb.m_inWorld) return;
    if (rb.m_body) {
        btRigidBody& b = rb.m_body->body();
        rb.m_pendingVelocity = bt::toHv(b.getLinearVelocity());
        rb.m_pendingAngular = bt::toHv(b.getAngularVelocity()) * bt::kRadToDeg;
    }
    rb.m_inWorld = false;
    for (Collider* c : std::vector<Collider*>(rb.m_solids)) m->detach(*c);
    for (Collider* c : std::vector<Collider*>(rb.m_triggers)) m->detach(*c);
    rb.m_rig.reset();
    for (WheelCollider* w : rb.m_wheels) {
        w->m_attached = nullptr;
        w->m_index = -1;
        w->m_resolveNeeded = true;
    }
    rb.m_wheels.clear();
    if (rb.m_body && rb.m_body->inWorld()) wakeNeighbours(m->world, &rb.m_body->body());
    rb.m_body.reset();
    m->m_inertia.erase(&rb);
    eraseOne(m->bodies, &rb);
    // Its colliders go to the next body up, or become static.
    m->resolveBelow(rb.gameObject());
}

void PhysicsWorld::forgetRigidbody(Rigidbody& rb) {
    removeRigidbody(rb);
    eraseOne(m->aliveBodies, &rb);
    rb.m_world = nullptr;
}

void PhysicsWorld::forgetWheel(WheelCollider& w) {
    removeWheel(w);
    eraseOne(m->aliveWheels, &w);
    w.m_world = nullptr;
}

void PhysicsWorld::rigidbodyShapeChanged(Rigidbody& rb) { rb.m_shapeDirty = true; }

void PhysicsWorld::rigidbodyMotionChanged(Rigidbody& rb) {
    if (!rb.m_body || !rb.m_body->inWorld() || rb.m_shapeDirty) return;  // applied when built
    m->applyMass(rb);
    m->applyGravity(rb);
    if (!rb.m_kinematic) wakeNeighbours(m->world, &rb.m_body->body());
}

void PhysicsWorld::rigidbodyMassChanged(Rigidbody& rb, float oldMass) {
    auto it = m->m_inertia.find(&rb);
    if (it != m->m_inertia.end() && oldMass > 0) it->second *= rb.m_mass / oldMass;
    rigidbodyMotionChanged(rb);
}

void PhysicsWorld::addWheel(WheelCollider& w) {
    if (w.m_world != this) {
        w.m_world = this;
        m->aliveWheels.push_back(&w);
    }
    if (w.m_inWorld) return;
    w.m_inWorld = true;
    w.m_resolveNeeded = true;
    m->wheels.push_back(&w);
}

void PhysicsWorld::removeWheel(WheelCollider& w) {
    if (!w.m_inWorld) return;
    w.m_inWorld = false;
    if (w.m_attached) {
        // The vehicle points at its wheels: it goes now and is rebuilt
        // without this one before the next step.
        w.m_attached->m_rig.reset();
        eraseOne(w.m_attached->m_wheels, &w);
        w.m_attached->m_wheelsDirty = true;
        w.m_attached = nullptr;
    }
    w.m_index = -1;
    w.m_grounded = false;
    eraseOne(m->wheels, &w);
}

void PhysicsWorld::wheelChanged(WheelCollider& w) {
    if (w.m_attached) w.m_attached->m_wheelsDirty = true;
}

}  // namespace hv
