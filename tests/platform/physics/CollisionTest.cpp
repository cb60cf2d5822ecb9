// Collision contacts: one begin per pair, reporting the other collider.
#include <gtest/gtest.h>

#include "PhysicsFixtures.h"
#include "TestEngine.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using hv::Vec3;
using physfix::ContactLog;

// Boxes are dropped, pushed, frozen or piled up on a static ground, and a recording component on
// one or both sides of a pair keeps the contacts reported to it. The tests then count those
// records: one when a touch begins, none while it lasts, and another after the two have parted and
// met again. Setup takes pointers to the recorders out of the scene, and they are read after the
// engine has run some simulated time. The last test checks rest heights instead, with several
// hundred boxes at once.
TEST(CollisionTest, ContactReportsTheOtherObjectOnce) {
    ContactLog* cargo = nullptr;
    ContactLog* floor = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        floor = &physfix::ground(s).addComponent<ContactLog>();
        // The centre falls from 3 to 0.5, so it lands at about 7 m/s. The mass of 10 does not
        // change that.
        auto& piece = physfix::box(s, "piece", {0, 3, 0}, Vec3::one(), 10);
        piece.setTag("cargo");
        cargo = &piece.addComponent<ContactLog>();
    });
    t.seconds(3);  // falls, lands, rests, falls asleep
    ASSERT_EQ(floor->hits.size(), 1u);
    EXPECT_EQ(floor->hits[0].gameObject->tag(), "cargo");
    // Each side is told of the other's rigid body. The ground has none, so the cargo is given null
    // further down.
    EXPECT_EQ(floor->hits[0].rigidbody, cargo->gameObject().getComponent<hv::Rigidbody>());
    ASSERT_EQ(cargo->hits.size(), 1u);
    EXPECT_EQ(cargo->hits[0].gameObject->tag(), "Ground");
    EXPECT_EQ(cargo->hits[0].rigidbody, nullptr);
    // Landing speed from 2.5 m of fall: sqrt(2 g h).
    EXPECT_NEAR(cargo->hits[0].relativeVelocity.y, -std::sqrt(2 * 9.81f * 2.5f), 0.3f);
    // The normal is seen from the receiver: for the cargo it points up, away from the ground and
    // towards itself.
    EXPECT_NEAR(cargo->hits[0].normal.y, 1.f, 1e-3f);
    EXPECT_NEAR(cargo->hits[0].point.y, 0.f, 0.05f);
}

TEST(CollisionTest, SecondTouchAfterLeavingIsReportedAgain) {
    ContactLog* floor = nullptr;
    hv::Rigidbody* rb = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        floor = &physfix::ground(s).addComponent<ContactLog>();
        // The box starts with its bottom exactly at ground level, so the first touch needs no
        // fall.
        rb = physfix::box(s, "piece", {0, 0.5f, 0}).getComponent<hv::Rigidbody>();
    });
    t.seconds(1);
    ASSERT_EQ(floor->count("hit:piece"), 1);
    // At 8 m/s it is in the air for 2 * 8 / 9.81 = 1.6 s, so it is down again well within the
    // three seconds.
    rb->addForce({0, 8, 0}, hv::ForceMode::VelocityChange);  // a hop of about 3 m
    t.seconds(3);
    EXPECT_EQ(floor->count("hit:piece"), 2);
}

TEST(CollisionTest, KinematicBodyPushesButIsNotPushed) {
    hv::GameObject* pusher = nullptr;
    hv::GameObject* crate = nullptr;
    ContactLog* crateLog = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        physfix::ground(s);
        // The plough's front face starts at x = -2.5 and the crate's near face is at -0.5, so they
        // meet after half a second at 4 m/s.
        pusher = &physfix::box(s, "plough", {-3, 0.5f, 0}, {1, 1, 3}, 1000);
        pusher->getComponent<hv::Rigidbody>()->setKinematic(true);
        crate = &physfix::box(s, "crate", {0, 0.5f, 0});
        crateLog = &crate->addComponent<ContactLog>();
    });
    t.frames(30);
    for (int i = 0; i < 120; ++i) {
        pusher->transform().translate({4.f / 60.f, 0, 0});  // 4 m/s
        t.frames(1);
    }
    // 120 moves of 4/60 m add up to 8 m, from -3 to 5. The tight tolerance shows that the crate
    // does not hold the plough back.
    EXPECT_NEAR(pusher->transform().position().x, 5.f, 1e-3f);
    EXPECT_GT(crate->transform().position().x, 5.4f);  // ahead of the plough's face
    // Shoved ahead, it slides free and is caught again: a few separate touches.
    EXPECT_GE(crateLog->count("hit:plough"), 1);
}

TEST(CollisionTest, StaticCollidersDoNotReportEachOther) {
    ContactLog* a = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        a = &physfix::ground(s).addComponent<ContactLog>();
        auto& wall = s.createObject("wall");
        wall.addComponent<hv::BoxCollider>(Vec3{1, 3, 10});
        // The wall spans y = -0.5 to 2.5 and so cuts half a metre into the ground: the two do
        // overlap, and still nothing is reported.
        wall.transform().setPosition({0, 1, 0});  // standing in the ground
    });
    t.frames(30);
    EXPECT_TRUE(a->events.empty());
}

TEST(CollisionTest, FrozenAndReleasedOnTheGroundReportsNothingNew) {
    ContactLog* floor = nullptr;
    hv::Rigidbody* rb = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        floor = &physfix::ground(s).addComponent<ContactLog>();
        // Starts 2 cm above its rest height of 0.5, so the one counted touch comes from a real
        // landing.
        rb = physfix::box(s, "truck", {0, 0.52f, 0}, {2, 1, 4}, 5000).getComponent<hv::Rigidbody>();
    });
    t.seconds(1);
    ASSERT_EQ(floor->count("hit:truck"), 1);
    for (int i = 0; i < 3; ++i) {
        // If freezing or releasing the body ended its contact, three rounds would add further hits
        // to the one already counted.
        rb->setKinematic(true);
        t.frames(20);
        rb->setKinematic(false);
        t.frames(20);
    }
    EXPECT_EQ(floor->count("hit:truck"), 1);
}

// The world's contact pools hold a level's worth of contacts (a few
// hundred); a scene with more must still simulate, from memory taken as
// it goes.
TEST(CollisionTest, MoreContactsThanThePoolsHoldStillSettle) {
    std::vector<hv::GameObject*> boxes;
    // 26 by 26 boxes stand 1.6 m apart and are 1 m wide, so neighbours never touch and the load is
    // one box-to-ground pair per box.
    hvtest::TestEngine t([&](hv::Scene& s) {
        physfix::ground(s);
        for (int i = 0; i < 26; ++i)
            for (int j = 0; j < 26; ++j)
                boxes.push_back(&physfix::box(s, "box", {float(i) * 1.6f - 20, 0.6f, float(j) * 1.6f - 20}));
    });
    t.seconds(1.5f);
    ASSERT_EQ(boxes.size(), 676u);
    // Stops at the first bad box, which spares hundreds of equal failures in the output.
    for (hv::GameObject* b : boxes) ASSERT_NEAR(b->transform().position().y, 0.5f, 0.02f);
}

}  // namespace
