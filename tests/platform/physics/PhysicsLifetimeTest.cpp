// Bullet objects live exactly as long as the components that stand for them.
#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "TestEngine.h"
#include "platform/core/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace {

using hv::Vec3;

// Components are switched off and on, destroyed, added late, copied or carried over a scene load,
// and the number of objects in the physics world is compared with what should be there. Leaving
// shows at once when a component or object is switched off, while the tests run a frame before
// they expect a newcomer to be counted. A rigid body and its collider count as one object, and a
// collider without a body counts as one static object.
TEST(PhysicsLifetimeTest, ObjectsFollowEnableDisableAndDestroy) {
    hv::GameObject* crate = nullptr;
    hv::GameObject* wall = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        physfix::ground(s);
        crate = &physfix::box(s, "crate", {0, 3, 0});
        wall = &s.createObject("wall");
        wall->addComponent<hv::BoxCollider>();
    });
    t.frames(1);
    auto& world = t.scene().system<hv::PhysicsWorld>();
    EXPECT_EQ(world.objectCount(), 3);
    // No frame runs between this and the count, so the removal has to be immediate. Switching it
    // on again is given a frame first.
    wall->getComponent<hv::BoxCollider>()->setEnabled(false);
    EXPECT_EQ(world.objectCount(), 2);
    wall->getComponent<hv::BoxCollider>()->setEnabled(true);
    t.frames(1);
    EXPECT_EQ(world.objectCount(), 3);
    crate->setActive(false);
    EXPECT_EQ(world.objectCount(), 2);
    crate->setActive(true);
    t.frames(1);
    EXPECT_EQ(world.objectCount(), 3);
    t.scene().destroy(crate);
    // Destroys just the collider and leaves the wall object in the scene. With the crate gone too,
    // the ground is what remains.
    t.scene().destroy(wall->getComponent<hv::BoxCollider>());
    t.frames(1);
    EXPECT_EQ(world.objectCount(), 1);
}

TEST(PhysicsLifetimeTest, DisabledRigidbodyTakesItsCollidersOut) {
    hv::GameObject* crate = nullptr;
    // There is no ground here, so the crate is still falling whenever its speed is compared.
    hvtest::TestEngine t([&](hv::Scene& s) { crate = &physfix::box(s, "crate", {0, 30, 0}); });
    t.frames(10);
    auto& world = t.scene().system<hv::PhysicsWorld>();
    auto* rb = crate->getComponent<hv::Rigidbody>();
    // About -1.64 m/s after ten frames. One more step after the pause must give about -1.80,
    // neither a fresh start from zero nor ten extra steps of gravity.
    Vec3 speed = rb->velocity();
    rb->setEnabled(false);
    t.frames(10);
    EXPECT_EQ(world.objectCount(), 0);  // not turned into a static collider
    float y = crate->transform().position().y;
    rb->setEnabled(true);
    t.frames(1);
    EXPECT_EQ(world.objectCount(), 1);
    EXPECT_NEAR(rb->velocity().y, speed.y - 9.81f / 60.f, 1e-3f);  // its speed kept over the pause
    EXPECT_LT(crate->transform().position().y, y);
}

TEST(PhysicsLifetimeTest, ComponentsAddedAtRunTimeJoinTheWorld) {
    hvtest::TestEngine t([](hv::Scene& s) { physfix::ground(s); });
    t.frames(2);
    // Created after the world has already stepped, so it cannot rely on anything done while the
    // scene was being set up.
    auto& spawned = t.scene().createObject("spawned");
    spawned.transform().setPosition({0, 2, 0});
    spawned.addComponent<hv::SphereCollider>(0.5f);
    spawned.addComponent<hv::Rigidbody>();
    t.seconds(2);
    EXPECT_NEAR(spawned.transform().position().y, 0.5f, 0.02f);
}

TEST(PhysicsLifetimeTest, SpawnedCopiesSimulateOnTheirOwn) {
    hv::GameObject* tmpl = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        physfix::ground(s);
        tmpl = &physfix::box(s, "car", {0, 0.5f, -20});
        // The template is switched off before the first step, so it never joins the world; the
        // final count of 3 is the ground and the two copies.
        tmpl->setActive(false);
    });
    auto& a = t.scene().instantiate(*tmpl, {0, 5, 0}, {});
    auto& b = t.scene().instantiate(*tmpl, {5, 8, 0}, {});
    a.setActive(true);
    b.setActive(true);
    t.seconds(3);
    EXPECT_NEAR(a.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.02f);
    // The copies start 5 m apart and must stay so. A body shared between them would bring them to
    // one place.
    EXPECT_NEAR(b.transform().position().x, 5.f, 0.01f);
    EXPECT_EQ(t.scene().system<hv::PhysicsWorld>().objectCount(), 3);
}

TEST(PhysicsLifetimeTest, BodiesThatSurviveALoadJoinTheNextScene) {
    hv::GameObject* keeper = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        // Setup runs again when the scene is loaded. The check keeps it from making a second
        // keeper, while the ground is made anew each time.
        if (!keeper) {
            keeper = &physfix::box(s, "keeper", {0, 100, 0});
            keeper->dontDestroyOnLoad();
        }
        physfix::ground(s);
    });
    t.frames(10);
    t.engine().scenes().load(0);  // a fresh copy of the scene; the keeper stays
    t.frames(2);
    float y = keeper->transform().position().y;
    // Even from rest, half a second of fall covers 1.2 m, more than the 1 m asked for. From 100 m
    // up it cannot have landed yet.
    t.frames(30);
    EXPECT_LT(keeper->transform().position().y, y - 1.f);  // still falling, in the new world
    // The world is fetched again after the load, because the one of the first scene is gone. It
    // holds the new ground and the keeper.
    EXPECT_EQ(t.scene().system<hv::PhysicsWorld>().objectCount(), 2);
}

}  // namespace
