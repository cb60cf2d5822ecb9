// A pedestrian knocked over by the player's truck: sound, fall clip, the walk
// stopped, the push, and the removal of its parent 4 s of game time later.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "ZoneKit.h"
#include "platform/anim/Animation.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/packages/RouteFollower.h"
#include "platform/physics/Collision.h"
#include "world/destroyman.h"

namespace {

// A small mass makes the push easy to measure: a force of 400 on mass 2 during a step of 1/60 s
// gives about 3.33 units per second, and 200 gives about 1.67.
constexpr float kMass = 2.f;

// A standing pedestrian with the truck 20 units away, so nothing touches until a test wants it to.
// The engine is the last member because its constructor runs the lambda, which fills the pointers
// and uses the fall clip; all of these must be initialised before it.
struct Street {
    hv::GameObject* holder = nullptr;
    hv::GameObject* man = nullptr;
    hv::GameObject* truck = nullptr;  // tagged root with the body
    hv::GameObject* cab = nullptr;    // untagged collider below it
    hv::GameObject* car = nullptr;
    std::shared_ptr<hv::AnimationClip> fall = hv::AnimationClip::make("fall", 1.5f);
    hvtest::TestEngine t;

    Street()
        : t([this](hv::Scene& s) {
              // Without gravity the upward speed after a hit comes from the push alone and can be
              // compared directly.
              s.system<hv::PhysicsWorld>().setGravity({0, 0, 0});
              holder = &s.createObject("pedestrian[0]");
              man = &s.createObject("man", holder);
              man->transform().setPosition({0, 0, 0});
              man->transform().setEulerAngles({0, 90, 0});  // faces +X
              auto& body = man->addComponent<hv::Rigidbody>();
              // The body starts kinematic, so physics does not move it before the hit. The hit has
              // to release it, otherwise the push would have no effect.
              body.setKinematic(true);
              body.setMass(kMass);
              man->addComponent<hv::BoxCollider>(hv::Vec3{0.6f, 1.8f, 0.6f});
              man->addComponent<hv::Animation>(hv::AnimationClip::make("walk", 1, true), true);
              man->addComponent<hv::RouteFollower>().setPoints({{0, 0, 0}, {0, 0, 40}});
              man->getComponent<hv::RouteFollower>()->speed = 0;  // stands, so the push is all we see
              auto clip = std::make_shared<hv::AudioClip>("hit", std::vector<float>(4410, 0.f));
              auto& d = man->addComponent<destroyman>();
              d.hitsound = &man->addComponent<hv::AudioSource>(clip);
              d.anim2 = fall;

              truck = &s.createObject("truck");
              truck->setTag("Player");
              truck->transform().setPosition({-20, 0, 0});
              truck->addComponent<hv::Rigidbody>().setMass(5000);
              cab = &s.createObject("cab", truck);
              // The collider is on the untagged child while tag and body are on the root, so a
              // contact has to be traced from the collider to its body to recognise the player.
              cab->addComponent<hv::BoxCollider>(hv::Vec3{2, 2, 2});
              car = &zonekit::body(s, "car", "Traffic Car");
          }) {}

    destroyman& knock() { return *man->getComponent<destroyman>(); }
    // A hit is read from the disabled route follower. It is enabled from the start even though its
    // speed is 0, so standing still is not mistaken for having been hit.
    bool hit() { return !man->getComponent<hv::RouteFollower>()->enabled(); }
};

TEST(destroyman, AHitPlaysTheSoundAndTheFallAndStopsTheWalk) {
    Street s;
    // The components get one frame to start before the contact is delivered by hand; anim1, for
    // one, is not assigned by the scene.
    s.t.frames(1);
    hv::Collision c;
    c.gameObject = s.cab;
    c.rigidbody = s.truck->getComponent<hv::Rigidbody>();
    s.knock().onCollisionEnter(c);
    EXPECT_TRUE(s.hit());
    EXPECT_TRUE(s.knock().hitsound->isPlaying());
    // The component has to find its own Animation. This stops the test before the next lines use a
    // null pointer.
    ASSERT_NE(s.knock().anim1, nullptr);
    EXPECT_EQ(s.knock().anim1->currentClip(), s.fall);
    EXPECT_TRUE(s.knock().anim1->isPlaying("fall"));
}

// The tag counts on either the hitting body's object or the collider's object, and one of them is
// enough. The last row has a body but no tag on either, so nothing happens.
TEST(destroyman, OnlyThePlayersTruckKnocksThePedestrianOver) {
    struct Case {
        bool tagOnBody;      // the hitting body's object is tagged "Player"
        bool tagOnCollider;  // the hitting collider's object is
        bool withBody;
        bool knocked;
        const char* why;
    } cases[] = {
        {true, false, true, true, "a collider below the truck's tagged body"},
        {false, true, false, true, "a tagged static object"},
        {false, false, true, false, "a traffic car"},
    };
    for (const Case& k : cases) {
        Street s;
        s.t.frames(1);
        hv::Collision c;
        c.gameObject = k.tagOnCollider ? s.truck : s.car;
        // Without a body the pointer stays null, so the handler must cope with that and decide by
        // the collider's object alone.
        c.rigidbody = k.withBody ? (k.tagOnBody ? s.truck : s.car)->getComponent<hv::Rigidbody>() : nullptr;
        s.knock().onCollisionEnter(c);
        EXPECT_EQ(s.hit(), k.knocked) << k.why;
    }
}

TEST(destroyman, ThePushIsFourHundredForwardAndTwoHundredUpForOneStep) {
    Street s;
    s.t.frames(1);
    hv::Collision c;
    c.gameObject = s.truck;
    s.knock().onCollisionEnter(c);
    // Exactly one frame, since the expected speeds are those of a single step; a force still
    // applied in a second step would double them.
    s.t.frames(1);
    hv::Vec3 v = s.man->getComponent<hv::Rigidbody>()->velocity();
    const float dt = 1.f / 60.f;  // one physics step
    EXPECT_NEAR(v.x, destroyman::kForwardPush / kMass * dt, 0.05f);
    EXPECT_NEAR(v.y, destroyman::kUpPush / kMass * dt, 0.05f);
    EXPECT_NEAR(v.z, 0, 0.05f);
}

// The first hit sets the deadline: the parent is still there at 3.9 s and gone at 4.1 s. The
// second hit at 2 s neither postpones it nor brings it forward.
TEST(destroyman, ItsParentGoesFourSecondsAfterTheFirstHit) {
    Street s;
    s.t.frames(1);
    hv::Collision c;
    c.gameObject = s.truck;
    s.knock().onCollisionEnter(c);
    s.t.seconds(2);
    s.knock().onCollisionEnter(c);  // a second hit schedules another removal of the same object
    s.t.seconds(1.9f);
    ASSERT_NE(s.t.scene().find("pedestrian[0]"), nullptr);
    s.t.seconds(0.2f);
    EXPECT_EQ(s.t.scene().find("pedestrian[0]"), nullptr);
    // This runs on to 7.1 s, past the removal that the second hit set for 6 s, which must do no
    // harm when its object is already gone.
    s.t.seconds(3);  // the later removal finds nothing left to remove
    EXPECT_EQ(s.t.scene().find("man"), nullptr);
}

TEST(destroyman, ATruckDrivenIntoThePedestrianKnocksItOver) {
    Street s;
    s.t.frames(1);
    // Here the contact comes from the physics and not from a hand-made Collision. At 15 units per
    // second the 20 units take about 1.3 s, so 2 s leave room for the hit.
    s.truck->getComponent<hv::Rigidbody>()->setVelocity({15, 0, 0});
    s.t.seconds(2);
    EXPECT_TRUE(s.hit());
    EXPECT_FALSE(s.man->getComponent<hv::Rigidbody>()->isKinematic());
}

}  // namespace
