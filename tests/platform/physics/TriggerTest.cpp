// Trigger volumes: one entry and one exit per pair, for bodies that fall,
// bodies carried by a route follower, and bodies frozen inside.
#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "TestEngine.h"
#include "platform/packages/RouteFollower.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace {

using hv::Vec3;
using physfix::ContactLog;

// A body meets a trigger volume by falling, riding a route or coming to rest in it, and recorders
// on one or both sides keep the order of what they hear. Most tests share one setup, which drops a
// ball through a cube in mid-air and hands back pointers to both recorders and the ball. They then
// stop at a time chosen so that the ball is above, inside or past the cube. Whole event lists are
// compared, so a repeated entry or an early exit fails as surely as a missing one.
struct Zone {
    ContactLog* zone = nullptr;
    ContactLog* visitor = nullptr;
    hv::GameObject* body = nullptr;
};

// A 4 m trigger cube centred at (0, 5, 0) and a ball dropped through it.
Zone dropThrough(hv::Scene& s) {
    Zone z;
    z.zone = &physfix::trigger(s, "zone", {0, 5, 0}, {4, 4, 4}).addComponent<ContactLog>();
    auto& ball = s.createObject("ball");
    // The cube spans y = 3 to 7 and the radius is 0.5, so the ball is inside while its centre is
    // between 7.5 and 2.5. From 12 that is from about 0.96 s to 1.39 s. Moving the ball or the
    // cube shifts the times that other tests wait for.
    ball.transform().setPosition({0, 12, 0});
    ball.addComponent<hv::SphereCollider>(0.5f);
    ball.addComponent<hv::Rigidbody>();
    z.visitor = &ball.addComponent<ContactLog>();
    // The ball belongs to the scene, so these pointers are good only as long as the engine that
    // ran the setup.
    z.body = &ball;
    return z;
}

TEST(TriggerTest, FallingBodyEntersAndLeavesOnce) {
    Zone z;
    hvtest::TestEngine t([&](hv::Scene& s) { z = dropThrough(s); });
    // Well past the exit at 1.39 s. There is no ground below, so the ball cannot bounce back in.
    t.seconds(3);
    EXPECT_EQ(z.zone->events, (std::vector<std::string>{"enter:ball", "exit:ball"}));
    EXPECT_EQ(z.visitor->events, (std::vector<std::string>{"enter:zone", "exit:zone"}));
}

TEST(TriggerTest, TriggersNeverPush) {
    Zone z;
    hvtest::TestEngine t([&](hv::Scene& s) { z = dropThrough(s); });
    // At one second the ball has already touched the cube, so a trigger that pushed would have
    // begun to slow it.
    t.frames(60);
    // Free fall for one second, trigger or not.
    EXPECT_NEAR(z.body->getComponent<hv::Rigidbody>()->velocity().y, -9.81f, 1e-3f);
}

TEST(TriggerTest, KinematicBodyOnARouteEntersAndLeaves) {
    ContactLog* zone = nullptr;
    hv::GameObject* car = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        zone = &physfix::trigger(s, "detector", {10, 1, 0}, {2, 2, 2}).addComponent<ContactLog>();
        car = &physfix::box(s, "car", {0, 1, 0}, {1.8f, 1.4f, 4});
        car->getComponent<hv::Rigidbody>()->setKinematic(true);
        auto& f = car->addComponent<hv::RouteFollower>();
        f.speed = 10;
        f.setPoints({{30, 1, 0}});
    });
    // At 10 m/s the car is near x = 12 and the zone ends at 11. It is still inside only because
    // its 4 m length lies along the route and its rear is at about 10.
    t.seconds(1.2f);  // the car's front reaches the zone at x = 7
    EXPECT_EQ(zone->events, (std::vector<std::string>{"enter:car"}));
    // The whole 30 m take three seconds, so the car has passed the zone and stopped at the last
    // point of its route.
    t.seconds(3);
    EXPECT_EQ(zone->events, (std::vector<std::string>{"enter:car", "exit:car"}));
    EXPECT_NEAR(car->transform().position().x, 30.f, 1e-4f);
}

TEST(TriggerTest, BodyFrozenInsideStaysInside) {
    Zone z;
    hvtest::TestEngine t([&](hv::Scene& s) { z = dropThrough(s); });
    // The ball's centre is at about y = 6 here, between entry and exit.
    t.seconds(1.1f);  // falling through the zone
    ASSERT_EQ(z.zone->events, (std::vector<std::string>{"enter:ball"}));
    auto* rb = z.body->getComponent<hv::Rigidbody>();
    rb->setKinematic(true);
    t.seconds(2);
    EXPECT_EQ(z.zone->events, (std::vector<std::string>{"enter:ball"}));
    rb->setKinematic(false);
    // Released from rest, it drops only a few centimetres in five frames and is surely still
    // inside, so a second entry could come only from the switch itself.
    t.frames(5);
    EXPECT_EQ(z.zone->events, (std::vector<std::string>{"enter:ball"}));  // no second entry on release
    // The remaining 3.6 m down to the exit take less than a second from rest.
    t.seconds(3);
    EXPECT_EQ(z.zone->events, (std::vector<std::string>{"enter:ball", "exit:ball"}));
}

TEST(TriggerTest, RestingAsleepInsideDoesNotLeave) {
    ContactLog* zone = nullptr;
    hv::Rigidbody* rb = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        physfix::ground(s);
        // The pad spans y = 0 to 2 and the crate comes to rest at 0.5, wholly inside it.
        zone = &physfix::trigger(s, "pad", {0, 1, 0}, {4, 2, 4}).addComponent<ContactLog>();
        rb = physfix::box(s, "crate", {0, 0.6f, 0}).getComponent<hv::Rigidbody>();
    });
    t.seconds(5);
    // Without this check the next one could pass on a crate that had never fallen asleep.
    EXPECT_TRUE(rb->isSleeping());
    EXPECT_EQ(zone->events, (std::vector<std::string>{"enter:crate"}));
}

TEST(TriggerTest, SwitchingTheColliderOffEndsTheContact) {
    Zone z;
    hvtest::TestEngine t([&](hv::Scene& s) { z = dropThrough(s); });
    t.seconds(1.1f);
    // Makes sure the ball is inside, or the switch below would have no contact to end.
    ASSERT_EQ(z.zone->events.size(), 1u);
    z.body->setActive(false);
    t.frames(2);
    // The zone hears of it; the switched-off ball's components do not.
    EXPECT_EQ(z.zone->events, (std::vector<std::string>{"enter:ball", "exit:ball"}));
    EXPECT_EQ(z.visitor->events, (std::vector<std::string>{"enter:zone"}));
}

// Destroys whatever enters, like a traffic detector.
struct Remover : hv::ComponentOf<Remover> {
    static constexpr const char* kTypeName = "Remover";
    int seen = 0;
    void onTriggerEnter(hv::Collider& other) override {
        ++seen;
        // Destroys the other object while its entry is still being reported, so the world must
        // cope with objects that go away in the middle of handing out events.
        scene().destroy(&other.gameObject());
    }
};

TEST(TriggerTest, ReceiverMayDestroyTheOtherObject) {
    Remover* remover = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        // Three boxes start level, 1.5 m apart and within the zone's 4 m width, so they enter
        // together and one round of events removes several objects.
        remover = &physfix::trigger(s, "detector", {0, 5, 0}, {4, 4, 4}).addComponent<Remover>();
        for (int i = 0; i < 3; ++i)
            physfix::box(s, "car", {float(i) * 1.5f - 1.5f, 8, 0}, {0.5f, 0.5f, 0.5f});
    });
    t.seconds(2);
    // One entry per car: a destroyed car must not be reported a second time.
    EXPECT_EQ(remover->seen, 3);
    // No object here was given a tag, so this finds every object left in the scene.
    EXPECT_EQ(t.scene().findAllWithTag("Untagged").size(), 1u);  // only the detector is left
    EXPECT_EQ(t.scene().system<hv::PhysicsWorld>().objectCount(), 1);
}

TEST(TriggerTest, ChildColliderEventsReachTheBodysObjectToo) {
    ContactLog* rootLog = nullptr;
    ContactLog* childLog = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        physfix::trigger(s, "zone", {0, 5, 0}, {4, 4, 4});
        auto& truck = s.createObject("truck");
        truck.transform().setPosition({0, 12, 0});
        // The truck has a body but no collider; its shape comes from the bumper below it.
        truck.addComponent<hv::Rigidbody>();
        rootLog = &truck.addComponent<ContactLog>();
        auto& part = s.createObject("bumper", &truck);
        part.addComponent<hv::BoxCollider>();
        childLog = &part.addComponent<ContactLog>();
    });
    // After 1.2 s the truck is near y = 5, in the middle of the zone, so an entry is due and an
    // exit is not.
    t.seconds(1.2f);
    // The truck hears of the entry although the collider is on its child, and the child hears of
    // it too, once each.
    EXPECT_EQ(rootLog->events, (std::vector<std::string>{"enter:zone"}));
    EXPECT_EQ(childLog->events, (std::vector<std::string>{"enter:zone"}));
}

}  // namespace
