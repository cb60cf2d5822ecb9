// Rigid bodies against the closed forms of their motion.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixtures.h"
#include "TestEngine.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace {

using hv::ForceMode;
using hv::Vec3;
// Bodies are pushed, braked, turned, frozen and teleported, and after a known number of fixed
// steps their speed and place are compared with the formula for that motion. Most of the expected
// values count 60 steps to the second and use this gravity. Bodies that must not fall come from a
// helper that turns gravity off, and lasting forces come from a small component that pushes again
// in each step. The later tests cover rules of state: sleep, refused masses, stopped time and
// compound bodies.
constexpr float kG = 9.81f;

// Pushes its body in each fixed step, for `steps` steps.
struct Pusher : hv::ComponentOf<Pusher> {
    static constexpr const char* kTypeName = "Pusher";
    // Its unit depends on the mode: newtons, m/s^2, newton seconds or m/s.
    Vec3 amount;
    ForceMode mode = ForceMode::Force;
    int steps = 1;
    void fixedUpdate() override {
        // A force lasts for one step, so a steady push has to be added again each time. The
        // default of one step suits an impulse or a velocity change, which would pile up if
        // repeated.
        if (steps-- > 0) gameObject().getComponent<hv::Rigidbody>()->addForce(amount, mode);
    }
};

hv::Rigidbody& floating(hv::Scene& s, float mass) {
    auto& o = physfix::box(s, "body", {0, 10, 0}, Vec3::one(), mass);
    auto& rb = *o.getComponent<hv::Rigidbody>();
    // With gravity and angular drag off, the motion left is what the test itself puts in. Linear
    // drag is not touched here.
    rb.setUseGravity(false);
    rb.setAngularDrag(0);
    return rb;
}

// Sixty steps of speed first, then position, fall g * dt^2 * 1830 = 4.99 m, against 4.905 m by the
// formula. The gap of 0.08 is half of the allowed g * dt = 0.16.
TEST(RigidbodyTest, FallsFreelyUnderGravity) {
    hv::GameObject* body = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) { body = &physfix::box(s, "body", {0, 50, 0}); });
    t.frames(60);  // one second of fixed steps
    auto* rb = body->getComponent<hv::Rigidbody>();
    EXPECT_NEAR(rb->velocity().y, -kG * 1.f, 1e-3f);
    // Semi-implicit Euler lands within g*t*dt of the exact parabola.
    EXPECT_NEAR(body->transform().position().y, 50.f - 0.5f * kG, kG * hv::Time::kFixedStep);
    EXPECT_FLOAT_EQ(body->transform().position().x, 0.f);
}

struct ForceCase {
    const char* why;
    ForceMode mode;
    float amount;
    int steps;
    float expectedSpeed;  // mass 2 kg, after one second
};

TEST(RigidbodyTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    // On 2 kg, 10 N is 5 m/s^2: 60 steps give 5 m/s and 6 steps, a tenth of a second, give 0.5.
    // The impulse of 4 is divided by the mass, while the acceleration and the velocity change are
    // not.
    const ForceCase cases[] = {
        {"10 N for one second on 2 kg gives 5 m/s", ForceMode::Force, 10, 60, 5},
        {"3 m/s^2 for one second, whatever the mass", ForceMode::Acceleration, 3, 60, 3},
        {"an impulse of 4 N*s on 2 kg gives 2 m/s", ForceMode::Impulse, 4, 1, 2},
        {"a velocity change is taken as it is", ForceMode::VelocityChange, 1.5f, 1, 1.5f},
        {"a force acts only in the steps it is added", ForceMode::Force, 10, 6, 0.5f},
    };
    for (const auto& c : cases) {
        hv::Rigidbody* rb = nullptr;
        hvtest::TestEngine t([&](hv::Scene& s) {
            rb = &floating(s, 2.f);
            auto& p = rb->gameObject().addComponent<Pusher>();
            p.amount = {c.amount, 0, 0};
            p.mode = c.mode;
            p.steps = c.steps;
        });
        t.frames(61);  // the pusher's first step is in the second frame
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeed, 1e-3f) << c.why;
        // Sideways pushes must leave y alone, and this also shows that gravity is really off.
        EXPECT_NEAR(rb->velocity().y, 0.f, 1e-5f) << c.why;
    }
}

TEST(RigidbodyTest, DragDecaysVelocityExponentially) {
    hv::Rigidbody* rb = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        rb = &floating(s, 1.f);
        rb->setVelocity({10, 0, 0});
        rb->setDrag(0.5f);
    });
    t.frames(120);
    // Two seconds at 0.5 leave 10 / e = 3.679 m/s. Multiplying by 1 - drag * dt in each step would
    // give 3.663, which this tolerance rejects, so the decay per step has to be a true
    // exponential.
    EXPECT_NEAR(rb->velocity().x, 10.f * std::exp(-0.5f * 2.f), 1e-3f);
}

TEST(RigidbodyTest, AngularVelocityIsInDegreesPerSecond) {
    hv::Rigidbody* rb = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        rb = &floating(s, 1.f);
        rb->setAngularVelocity({0, 45, 0});
    });
    t.frames(60);
    EXPECT_NEAR(rb->angularVelocity().y, 45.f, 1e-2f);
    // The getter alone would not show a wrong unit if the setter made the same mistake. The angle
    // really turned in one second does.
    EXPECT_NEAR(rb->gameObject().transform().eulerAngles().y, 45.f, 0.5f);
}

TEST(RigidbodyTest, ConstraintsFreezeAxes) {
    hv::Rigidbody* rb = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto& o = physfix::box(s, "body", {0, 10, 0});
        rb = o.getComponent<hv::Rigidbody>();
        rb->setConstraints(hv::RigidbodyConstraints::FreezePositionY |
                           hv::RigidbodyConstraints::FreezeRotation);
        // Set after the constraints on purpose: a frozen axis must also swallow a speed that is
        // given to it later.
        rb->setAngularVelocity({90, 90, 90});
        rb->setVelocity({1, 0, 0});
    });
    t.frames(60);
    // Gravity is still on, so without the frozen axis the body would be about 5 m lower. The x
    // axis is free and carries it 1 m in the same second.
    EXPECT_NEAR(rb->gameObject().transform().position().y, 10.f, 1e-4f);
    EXPECT_NEAR(rb->gameObject().transform().position().x, 1.f, 1e-2f);
    EXPECT_NEAR(rb->angularVelocity().length(), 0.f, 1e-4f);
}

TEST(RigidbodyTest, SwitchingKinematicKeepsThePoseAndDropsTheSpeed) {
    hv::Rigidbody* rb = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        rb = physfix::box(s, "body", {0, 50, 0}).getComponent<hv::Rigidbody>();
    });
    t.frames(30);
    Vec3 frozenAt = rb->gameObject().transform().position();
    // The body is falling at about 4.9 m/s here, so there is a speed to lose.
    rb->setKinematic(true);
    t.frames(30);
    // Compared exactly, since nothing may write to the transform while the body is frozen. The
    // next line checks that the physics side agrees with it.
    EXPECT_EQ(rb->gameObject().transform().position(), frozenAt);
    EXPECT_NEAR(rb->position().y, frozenAt.y, 1e-4f);
    rb->setKinematic(false);
    // Had the old speed been kept, the body would reach 9.81 m/s after these frames instead of
    // half of that.
    t.frames(30);
    // Released from rest: half a second of fall, not the speed it had.
    EXPECT_NEAR(rb->velocity().y, -kG * 0.5f, 1e-3f);
}

TEST(RigidbodyTest, KinematicBodyFollowsItsTransform) {
    hv::Rigidbody* rb = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto& o = physfix::box(s, "mover", {0, 1, 0});
        rb = o.getComponent<hv::Rigidbody>();
        rb->setKinematic(true);
    });
    t.frames(2);
    // For a kinematic body the transform leads and the physics body follows in the next step. That
    // step covers 3 m, so the speed it shows is about 180 m/s, hence the wide tolerance.
    rb->gameObject().transform().setPosition({3, 1, 0});
    t.frames(1);
    EXPECT_NEAR(rb->position().x, 3.f, 1e-5f);
    // The step's move shows as the kinematic body's velocity.
    EXPECT_NEAR(rb->velocity().x, 3.f / hv::Time::kFixedStep, 1.f);
}

TEST(RigidbodyTest, MovingTheTransformTeleportsADynamicBody) {
    hv::Rigidbody* rb = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) { rb = &floating(s, 1.f); });
    t.frames(2);
    rb->setVelocity({0, 0, 2});
    // The new place is taken over before the step and the speed is kept, so the step moves the
    // body on from there: z = 5 + 2 / 60 = 5.033.
    rb->gameObject().transform().setPosition({5, 5, 5});
    t.frames(1);
    EXPECT_NEAR(rb->position().x, 5.f, 1e-5f);
    EXPECT_NEAR(rb->position().z, 5.f + 2.f * hv::Time::kFixedStep, 1e-4f);
    EXPECT_NEAR(rb->velocity().z, 2.f, 1e-5f);
}

TEST(RigidbodyTest, TeleportPlacesTheObjectAndStopsIt) {
    hv::Rigidbody* rb = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        physfix::ground(s);
        rb = physfix::box(s, "body", {0, 5, 0}).getComponent<hv::Rigidbody>();
    });
    t.frames(20);
    hv::PhysicsWorld::teleport(rb->gameObject(), {10, 3, -4}, hv::Quat::euler(0, 90, 0));
    // No frame has run since the call, so object and body must both be in place already. The
    // brackets round the vector keep the macro from splitting it at its commas.
    EXPECT_EQ(rb->gameObject().transform().position(), (Vec3{10, 3, -4}));
    EXPECT_NEAR(rb->position().x, 10.f, 1e-5f);
    EXPECT_EQ(rb->velocity(), Vec3{});
    t.frames(1);
    // One step of gravity from rest is -0.16 m/s. Any speed left from the fall before the teleport
    // would show here.
    EXPECT_NEAR(rb->velocity().y, -kG * hv::Time::kFixedStep, 1e-4f);
    EXPECT_NEAR(rb->gameObject().transform().eulerAngles().y, 90.f, 0.01f);
}

TEST(RigidbodyTest, RestingBodyFallsAsleepAndAForceWakesIt) {
    hv::Rigidbody* rb = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        physfix::ground(s);
        rb = physfix::box(s, "body", {0, 0.5f, 0}).getComponent<hv::Rigidbody>();
    });
    t.seconds(4);
    EXPECT_TRUE(rb->isSleeping());
    rb->addForce({0, 0, 500}, ForceMode::Impulse);
    // Checked before another step runs, so the force itself has to wake the body. A sleeping body
    // would otherwise ignore the push.
    EXPECT_FALSE(rb->isSleeping());
    t.frames(5);
    EXPECT_GT(rb->gameObject().transform().position().z, 0.1f);
}

TEST(RigidbodyTest, NonPositiveMassIsRefused) {
    hv::Rigidbody* rb = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) { rb = &floating(s, 3.f); });
    rb->setMass(0);
    rb->setMass(-1);
    // Not a number fails every comparison, so a test for "zero or less" would let it through. The
    // mass has to be accepted only when it is above 0.
    rb->setMass(std::nanf(""));
    EXPECT_FLOAT_EQ(rb->mass(), 3.f);
    EXPECT_NE(t.logText().find("mass must be above 0"), std::string::npos);
}

TEST(RigidbodyTest, NoPhysicsStepsWhileTimeStands) {
    hv::Rigidbody* rb = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        rb = physfix::box(s, "body", {0, 10, 0}).getComponent<hv::Rigidbody>();
    });
    t.frames(10);
    auto& world = t.scene().system<hv::PhysicsWorld>();
    auto steps = world.stepCount();
    Vec3 at = rb->gameObject().transform().position();
    // The time scale is shared by the whole program rather than owned by this engine, so it has to
    // be set back to 1 before the test ends.
    hv::Time::setTimeScale(0);
    t.frames(30);
    EXPECT_EQ(world.stepCount(), steps);
    EXPECT_EQ(rb->gameObject().transform().position(), at);
    hv::Time::setTimeScale(1);
    t.frames(1);
    // Just one step more: the 30 stopped frames are not caught up afterwards.
    EXPECT_EQ(world.stepCount(), steps + 1);
}

TEST(RigidbodyTest, ChildCollidersMakeOneCompoundBody) {
    hv::GameObject* body = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        physfix::ground(s);
        body = &s.createObject("dumbbell");
        body->transform().setPosition({0, 3, 0});
        // The body sits on the parent, which has no collider of its own. The two balls are
        // children at x = -1 and 1, and both must find this body as theirs.
        body->addComponent<hv::Rigidbody>().setMass(2);
        for (float x : {-1.f, 1.f}) {
            auto& end = s.createObject("end", body);
            end.transform().setLocalPosition({x, 0, 0});
            end.addComponent<hv::SphereCollider>(0.5f);
        }
    });
    t.seconds(3);
    auto& world = t.scene().system<hv::PhysicsWorld>();
    // If each ball had become an object of its own, the count would be 3.
    EXPECT_EQ(world.objectCount(), 2);  // the ground and one body
    // It rests on both balls, level, centre 0.5 above the ground.
    EXPECT_NEAR(body->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(body->transform().position().x, 0.f, 0.01f);
    for (auto* c : body->getComponentsInChildren<hv::SphereCollider>())
        EXPECT_EQ(c->attachedRigidbody(), body->getComponent<hv::Rigidbody>());
}

}  // namespace
