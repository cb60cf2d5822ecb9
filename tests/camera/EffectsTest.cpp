// The turntable and the timed self-removal.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "camera/BlinkingPlane.h"
#include "camera/Follow.h"
#include "camera/RotateTruck.h"
#include "camera/cleanUp.h"
#include "camera/offsetmove.h"
#include "platform/anim/MoveTween.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace {

// Runs small effect components for a counted number of frames and compares the result with values
// worked out by hand. The engine steps the game clock by 1/60 s a frame, so the frame counts stand
// for times: 120 frames are 2 seconds. FollowScene and PlaneScene hold the set-up that several
// tests share, and PlaneScene takes a callback that adds the component under test. Checks near a
// deadline look a few frames before and after it, so rounding in the summed time cannot tip them.
TEST(GameplayEffects, TurntableStepsHalfADegreeAFrameAboutItsOwnUpAxis) {
    hv::GameObject* truck = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        truck = &s.createObject("truck");
        truck->transform().setRotation(hv::Quat::euler(0, 0, 10));  // tilted up axis
        truck->addComponent<RotateTruck>();
    });
    hv::Vec3 up = truck->transform().up();
    t.frames(180);
    hv::Vec3 f = truck->transform().forward();
    // The yaw stands to the right of the tilt, so it turns about the tilted axis. With the factors
    // swapped it would turn about the world's vertical, and the expected direction would be wrong.
    hv::Vec3 expected = (hv::Quat::euler(0, 0, 10) * hv::Quat::euler(0, 90, 0)) * hv::Vec3::forward();
    EXPECT_NEAR(hv::Vec3::dot(f, expected), 1, 1e-4) << "90 degrees after 180 frames";
    EXPECT_NEAR(hv::Vec3::dot(up, truck->transform().up()), 1, 1e-5) << "about its own up axis";
}

TEST(GameplayEffects, CleanUpRemovesItsObjectAfterItsDelayOfGameTime) {
    hv::GameObject* spent = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        spent = &s.createObject("spent");
        s.createObject("part", spent);
        spent->addComponent<cleanUp>();
    });
    // The delay is 4 seconds, or 240 frames. The object must still exist after 238 frames and be
    // gone after 242, and its child part has to go with it.
    t.frames(4 * 60 - 2);
    EXPECT_NE(t.scene().find("spent"), nullptr);
    t.frames(4);
    EXPECT_EQ(t.scene().find("spent"), nullptr);
    EXPECT_EQ(t.scene().find("part"), nullptr);
}

struct FollowScene {
    hv::GameObject* target = nullptr;
    hv::GameObject* follower = nullptr;
    hvtest::TestEngine t{[this](hv::Scene& s) {
        target = &s.createObject("target");
        target->transform().setPosition({10, 0, 0});
        follower = &s.createObject("follower");
        follower->addComponent<Follow>().target = target;
    }};
};

TEST(GameplayEffects, FollowerGlidesToAStillTargetInTwoSecondsAndStops) {
    FollowScene s;
    s.t.frames(60);
    hv::Vec3 half = s.follower->transform().position();
    // The wide bounds only prove that the glide is under way at half time; they do not fix the
    // shape of its easing.
    EXPECT_GT(half.x, 2);
    EXPECT_LT(half.x, 8) << "still on its way after one second";
    // 60 + 61 = 121 frames, one more than the 120 of a 2-second glide, so the end is reached even
    // if the summed time falls slightly short.
    s.t.frames(61);
    EXPECT_NEAR(s.follower->transform().position().x, 10, 1e-4);
    s.t.frames(60);
    EXPECT_NEAR(s.follower->transform().position().x, 10, 1e-4) << "and stays";
}

TEST(GameplayEffects, FollowerRestartsItsGlideWheneverTheTargetMoves) {
    FollowScene s;
    s.t.frames(60);
    for (int i = 0; i < 90; ++i) {
        s.target->transform().setPosition({10, 0, float(i + 1) * 0.1f});
        s.t.frames(1);
        // The tween is fetched anew in each pass, because a restart may replace the component and
        // leave an older pointer dangling.
        auto* tween = s.follower->getComponent<hv::MoveTween>();
        ASSERT_NE(tween, nullptr);
        EXPECT_LE(tween->elapsed(), 1.f / 60 + 1e-5f) << "a fresh 2-second glide every frame";
        EXPECT_EQ(tween->endValue(), s.target->transform().position());
    }
    // Left alone, it arrives 2 seconds after the target's last move (the
    // frame of the move counts as the glide's first).
    s.t.frames(118);
    // The move's own frame and these 118 make 119 of 120, so a small gap must remain. Two more
    // frames make 121 and close it.
    EXPECT_GT((s.follower->transform().position() - s.target->transform().position()).length(), 1e-4f);
    s.t.frames(2);
    EXPECT_NEAR((s.follower->transform().position() - s.target->transform().position()).length(), 0, 1e-4);
}

struct PlaneScene {
    hv::MeshRenderer* renderer = nullptr;
    hvtest::TestEngine t;
    explicit PlaneScene(std::function<void(hv::GameObject&)> add)
        : t([this, add](hv::Scene& s) {
              auto& o = s.createObject("plane");
              renderer = &o.addComponent<hv::MeshRenderer>(
                  hv::MeshBuilder::plane(2, 2),
                  std::make_shared<hv::Material>("water", hv::Color{0.2f, 0.4f, 0.8f, 1}));
              // The component is added after the renderer, so the renderer is already on the
              // object when the component looks for it.
              add(o);
          }) {}
};

TEST(GameplayEffects, ScrollingTextureFollowsTheGameClock) {
    PlaneScene s([](hv::GameObject& o) { o.addComponent<offsetmove>(); });
    s.t.frames(120);
    hv::Vec2 offset = s.renderer->material()->mainTextureOffset();
    EXPECT_EQ(offset.x, 0);
    EXPECT_NEAR(offset.y, hv::Time::time() * 0.3f, 1e-5);
    EXPECT_NEAR(offset.y, 0.6f, 1e-3);
}

TEST(GameplayEffects, BlinkingPlaneRunsItsAlphaUpAndDownKeepingItsColour) {
    PlaneScene s([](hv::GameObject& o) { o.addComponent<BlinkingPlane>(); });
    struct Case {
        int frame;  // game clock frame / 60
        // Alpha climbs from 0 to 1 in 0.2 s (12 frames) and falls back in the next 0.2 s. Frame 27
        // is 0.45 s, which is 0.05 s into the second round: 0.05 / 0.2 = 0.25.
        float alpha;
    } cases[] = {{6, 0.5f}, {12, 1.0f}, {18, 0.5f}, {24, 0.0f}, {27, 0.25f}};
    int at = 0;
    for (const auto& c : cases) {
        s.t.frames(c.frame - at);
        at = c.frame;
        hv::Color col = s.renderer->material()->color();
        EXPECT_NEAR(col.a, c.alpha, 1e-3) << "at " << c.frame << " frames";
        EXPECT_FLOAT_EQ(col.b, 0.8f);
    }
    // A full round trip for length 0.2 is 0.4, so 0.5 leaves 0.1, still on the way up.
    EXPECT_FLOAT_EQ(BlinkingPlane::pingPong(0.5f, 0.2f), 0.1f);
}

}  // namespace
