// The broadphase keeps no pairs between objects that can never report to
// each other (static and kinematic solids), and still makes every pair a
// dynamic body or a trigger needs, also for a kinematic body turned dynamic
// where it stands.
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <string>

#include "PhysicsFixtures.h"
#include "TestEngine.h"
#include "platform/packages/RouteFollower.h"
#include "platform/physics/PhysicsWorld.h"

namespace broadphase_test {

using hv::Vec3;
using physfix::ContactLog;

int pairs(hv::Scene& s) {
    return s.system<hv::PhysicsWorld>()
        .bullet()
        .getBroadphase()
        ->getOverlappingPairCache()
        ->getNumOverlappingPairs();
}

hv::GameObject& kinematicCar(hv::Scene& s, const std::string& name, Vec3 at) {
    auto& o = physfix::box(s, name, at, {2, 1, 4});
    o.getComponent<hv::Rigidbody>()->setKinematic(true);
    return o;
}

TEST(PhysicsBroadphaseTest, BunchedKinematicBodiesMakeNoPairsAmongThemselves) {
    // Cars parked inside one another on the ground: a street of traffic
    // bunched up. What pairs there are, and how they grow with the cars.
    struct Case {
        int cars;
        bool withDynamic;
        int expectedPairs;
        const char* why;
    } cases[] = {
        {10, false, 0, "kinematic with kinematic or static never reports"},
        {40, false, 0, "more cars, still none"},
        {10, true, 11, "the crate meets each car and the ground"},
        {40, true, 41, "one more pair per car, not one per two cars"},
    };
    for (const Case& c : cases) {
        hvtest::TestEngine t([&](hv::Scene& s) {
            physfix::ground(s);
            for (int i = 0; i < c.cars; ++i)
                kinematicCar(s, "car" + std::to_string(i), {0, 0.5f, 0.02f * float(i)});
            if (c.withDynamic) physfix::box(s, "crate", {0, 0.5f, 1});
        });
        t.frames(1);  // the bodies join the world in the first step
        EXPECT_EQ(pairs(t.scene()), c.expectedPairs) << c.cars << " cars: " << c.why;
    }
}

TEST(PhysicsBroadphaseTest, MovingKinematicBodyStillMeetsTriggersAndDynamicBodies) {
    ContactLog* zone = nullptr;
    ContactLog* crate = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        physfix::ground(s);
        zone = &physfix::trigger(s, "zone", {0, 1, 20}, {6, 2, 2}).addComponent<ContactLog>();
        crate = &physfix::box(s, "crate", {0, 0.5f, 40}).addComponent<ContactLog>();
        auto& car = kinematicCar(s, "car", {0, 0.5f, 0});
        auto& follower = car.addComponent<hv::RouteFollower>();
        follower.speed = 15;  // fast: its box reaches ahead of it in the tree
        follower.setPoints({{0, 0.5f, 60}});
    });
    t.seconds(4);
    EXPECT_EQ(zone->count("enter:car"), 1);
    EXPECT_EQ(zone->count("exit:car"), 1);
    EXPECT_GE(crate->count("hit:car"), 1) << "the car runs into the crate on its way";
}

TEST(PhysicsBroadphaseTest, KinematicBodyTurnedDynamicMeetsWhatItStandsIn) {
    // Two kinematic boxes overlap without a pair; once one of them is
    // dynamic the pair is made at once and the contact is reported.
    ContactLog* log = nullptr;
    hv::Rigidbody* body = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto& a = kinematicCar(s, "a", {0, 5, 0});
        kinematicCar(s, "b", {0, 5, 1});
        log = &a.addComponent<ContactLog>();
        body = a.getComponent<hv::Rigidbody>();
        body->setUseGravity(false);
    });
    t.frames(3);
    EXPECT_EQ(pairs(t.scene()), 0);
    body->setKinematic(false);
    t.frames(2);
    EXPECT_EQ(pairs(t.scene()), 1);
    EXPECT_EQ(log->count("hit:b"), 1);
}

}  // namespace broadphase_test
