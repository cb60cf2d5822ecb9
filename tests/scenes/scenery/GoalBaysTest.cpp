// A parking run's target reads from the start: the driven lot's bay, and
// only that one, is painted over its goal, and whatever of it stands up
// (the P board) stands off the bay and the way in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "LevelLoad.h"
#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "play/PrefKeys.h"
#include "scenes/gameplay/GameplayData.h"

namespace {

using hv::Vec3;

std::vector<const hv::Mesh*> goalPaint(hvtest::TestEngine& t) {
    std::vector<const hv::Mesh*> out;
    t.scene().forEachObject([&](hv::GameObject& o) {
        auto* r = o.getComponent<hv::MeshRenderer>();
        if (r && r->mesh() && r->mesh()->name() == "goalBays") out.push_back(r->mesh().get());
    });
    return out;
}

// Level distance from `p` to the box's footprint (0 inside).
float outside(const gameplaydata::Box& b, Vec3 p) {
    float a = -b.yaw * hv::kPi / 180.f;
    float dx = p.x - b.position[0], dz = p.z - b.position[2];
    float lx = dx * std::cos(a) + dz * std::sin(a), lz = -dx * std::sin(a) + dz * std::cos(a);
    float ox = std::max(0.f, std::fabs(lx) - b.size[0] / 2),
          oz = std::max(0.f, std::fabs(lz) - b.size[2] / 2);
    return std::hypot(ox, oz);
}

TEST(GoalBays, TheDrivenLotsBayIsPaintedOverItsGoalWithNothingStandingInTheWay) {
    for (int n = 1; n <= 12; ++n) {
        SCOPED_TRACE("parking level " + std::to_string(n));
        auto level = gameplaydata::loadLevel(gameplaydata::levelFile(true, n));
        hvtest::TestEngine t;
        scenerytest::loadLevel(t, 4, keys::kParking, n);
        auto paint = goalPaint(t);
        ASSERT_EQ(paint.size(), 1u) << "one target, the driven lot's";
        int onGoal = 0;
        for (Vec3 v : paint[0]->vertices()) {
            if (v.y < 0.1f) {
                onGoal += outside(level.goal, v) < 0.5f;
                continue;
            }
            EXPECT_GT(outside(level.goal, v), 1.5f) << "standing by the bay at " << v.x << ", " << v.z;
            const auto& last = level.route.back();
            EXPECT_GT(std::hypot(v.x - last[0], v.z - last[2]), level.goal.size[2] / 2 + 1.5f);
        }
        EXPECT_GT(onGoal, 12) << "the bay is painted where the goal is";
    }
    hvtest::TestEngine career;
    scenerytest::loadCareer(career, 1);
    EXPECT_TRUE(goalPaint(career).empty()) << "career levels have no bay to park in";
}

}  // namespace
