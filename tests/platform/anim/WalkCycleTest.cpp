// A walking figure's limbs against how its walker moves: they swing in step
// with the ground covered, legs against each other and against the arms, a
// foot stays down, standing settles them, and the fall clip lays it down.
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "platform/anim/Animation.h"
#include "platform/anim/WalkCycle.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshInstances.h"

namespace {

using hv::Vec3;
using Swing = hv::WalkCycle::Swing;

struct Walker {
    hv::GameObject* man = nullptr;
    hv::WalkCycle* walk = nullptr;
    hv::MeshInstances* limbs = nullptr;
    hvtest::TestEngine t;

    Walker()
        : t([this](hv::Scene& s) {
              man = &s.createObject("man");
              man->addComponent<hv::Animation>(hv::AnimationClip::make("walk", 1, true), true);
              man->getComponent<hv::Animation>()->addClip(hv::AnimationClip::make("fall", 1.2f));
              auto& f = s.createObject("figure", man);
              limbs = &f.addComponent<hv::MeshInstances>(hv::MeshBuilder::box({1, 1, 1}), nullptr);
              walk = &f.addComponent<hv::WalkCycle>();
              // Legs 0.9 m from the hips at 0.92 m, arms from the shoulders, a head.
              walk->addLimb({{-0.1f, 0.92f, 0}, {0.15f, 0.9f, 0.15f}, {0, -0.45f, 0}, {}, Swing::LeftLeg});
              walk->addLimb({{0.1f, 0.92f, 0}, {0.15f, 0.9f, 0.15f}, {0, -0.45f, 0}, {}, Swing::RightLeg});
              walk->addLimb({{-0.26f, 1.44f, 0}, {0.1f, 0.6f, 0.1f}, {0, -0.3f, 0}, {}, Swing::LeftArm});
              walk->addLimb({{0.26f, 1.44f, 0}, {0.1f, 0.6f, 0.1f}, {0, -0.3f, 0}, {}, Swing::RightArm});
              walk->addLimb({{0, 1.53f, 0}, {0.2f, 0.24f, 0.2f}, {0, 0.13f, 0}, {}, Swing::None});
          }) {}

    // Forward swing of limb i: how far its centre is ahead of its pivot.
    float ahead(std::size_t i) const { return limbs->instances()[i].position.z - walk->limbs[i].pivot.z; }
    // The lower end of a leg, in the figure's frame.
    float footY(std::size_t i) const {
        const auto& in = limbs->instances()[i];
        return (in.position + in.rotation * Vec3{0, -0.45f, 0}).y;
    }
    void walkFor(float seconds, float speed) {
        for (int f = 0; f < int(seconds * 60); ++f) {
            man->transform().setPosition(man->transform().position() + Vec3{0, 0, speed / 60.f});
            t.frames(1);
        }
    }
};

TEST(WalkCycleTest, LimbsSwingInStepWithTheGroundCovered) {
    Walker w;
    w.t.frames(1);
    ASSERT_EQ(w.limbs->size(), 5u);
    w.walkFor(2, 1.4f);
    EXPECT_GT(w.walk->stepShare(), 0.9f);
    float phase = w.walk->phase();
    w.walkFor(0.25f, 1.4f);
    // 0.35 m at a stride of 0.75 m: that share of a step (pi).
    float stepped = std::remainder(w.walk->phase() - phase, 2 * hv::kPi);
    EXPECT_NEAR(stepped, 0.35f / 0.75f * hv::kPi, 0.05f);

    // Over a whole step each leg swings both ways, always against the other
    // and against its arm, and the lower foot stays on the ground.
    bool forward = false, back = false;
    for (int f = 0; f < 40; ++f) {
        w.walkFor(1 / 60.f, 1.4f);
        float left = w.ahead(0), right = w.ahead(1), leftArm = w.ahead(2);
        forward |= left > 0.1f, back |= left < -0.1f;
        if (std::fabs(left) > 0.05f) {
            EXPECT_LT(left * right, 0.f);
            EXPECT_LT(left * leftArm, 0.f);
        }
        EXPECT_NEAR(std::min(w.footY(0), w.footY(1)), 0.02f, 0.03f);
    }
    EXPECT_TRUE(forward && back);
}

TEST(WalkCycleTest, StandingSettlesAndATeleportTakesNoStep) {
    Walker w;
    w.t.frames(1);
    w.walkFor(1, 1.4f);
    w.walkFor(2, 0);
    EXPECT_LT(w.walk->stepShare(), 0.01f);
    EXPECT_NEAR(w.ahead(0), 0.f, 0.01f);
    float phase = w.walk->phase();
    w.man->transform().setPosition({50, 0, 50});
    w.t.frames(1);
    EXPECT_FLOAT_EQ(w.walk->phase(), phase);
}

TEST(WalkCycleTest, TheFallClipLaysTheFigureDown) {
    Walker w;
    w.t.frames(1);
    float headUp = w.limbs->instances()[4].position.y;
    w.man->getComponent<hv::Animation>()->play("fall");
    w.t.seconds(1.5f);
    EXPECT_GT(headUp, 1.5f);
    EXPECT_LT(w.limbs->instances()[4].position.y, 0.3f) << "the head is down by the feet";
}

}  // namespace
