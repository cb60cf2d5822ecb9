// The effects' own bookkeeping, headless: bursts kept numbered and timed
// for a backend to take, and skid marks laid as strips whose mesh is only
// made when something reads it.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Puffs.h"
#include "platform/render/TrailMarks.h"

namespace hv {
namespace {

TEST(Puffs, BurstsAreKeptNumberedAndTimedTheLastOnesOnly) {
    Puffs p(Puffs::dust());
    EXPECT_EQ(p.burstCount(), 0u);
    p.burst({1, 2, 3}, 0);
    EXPECT_EQ(p.burstCount(), 0u) << "a burst of nothing is none";
    for (int i = 1; i <= Puffs::kBursts + 3; ++i) p.burst({float(i), 0, 0}, i, {0, 1, 0}, 2);
    ASSERT_EQ(p.burstCount(), std::uint64_t(Puffs::kBursts + 3));
    // The ring holds the newest: burst n sits at (n - 1) mod kBursts.
    for (std::uint64_t n = 4; n <= p.burstCount(); ++n) {
        const Puffs::Burst& b = p.recentBursts()[std::size_t((n - 1) % Puffs::kBursts)];
        EXPECT_EQ(b.number, n);
        EXPECT_EQ(b.at.x, float(n));
        EXPECT_EQ(b.count, int(n));
        EXPECT_EQ(b.scale, 2.f);
    }
    p.burst({}, 100000);
    EXPECT_EQ(p.recentBursts()[std::size_t((p.burstCount() - 1) % Puffs::kBursts)].count, Puffs::kMaxPuffs);
}

TEST(TrailMarks, StripsGrowWhileTheyMarkAndTheMeshIsMadeOnlyWhenRead) {
    TrailMarks* marks = nullptr;
    hvtest::TestEngine t([&](Scene& s) { marks = &s.createObject("skidMarks").addComponent<TrailMarks>(); });
    t.frames(1);
    const Vec3 up{0, 1, 0}, across{1, 0, 0};
    for (int i = 0; i <= 10; ++i) marks->mark(0, {0, 0, float(i) * 0.5f}, up, across, 1);
    EXPECT_EQ(marks->quads(), 10u) << "a quad each step along the strip";
    marks->mark(0, {0, 0, 5.1f}, up, across, 1);
    EXPECT_EQ(marks->quads(), 10u) << "less than a step adds nothing";
    // Lifted, the next mark starts a strip of its own: nothing joins the gap.
    marks->lift(0);
    marks->mark(0, {0, 0, 20}, up, across, 1);
    EXPECT_EQ(marks->quads(), 10u);
    marks->mark(0, {0, 0, 20.5f}, up, across, 0.5f);
    EXPECT_EQ(marks->quads(), 11u);
    t.frames(1);
    auto mesh = marks->gameObject().getComponent<MeshRenderer>()->mesh();
    ASSERT_NE(mesh, nullptr);
    EXPECT_FALSE(mesh->built()) << "nothing drew it: nothing made";
    EXPECT_EQ(mesh->vertexCount(), 11u * 4);
    for (Vec3 v : mesh->vertices()) EXPECT_NEAR(v.y, 0.025f, 1e-5f) << "just over the ground";
    // The oldest give way once the ring is full.
    for (int i = 0; i < TrailMarks::kMaxQuads + 50; ++i)
        marks->mark(1, {5, 0, float(i) * 0.5f}, up, across, 1);
    EXPECT_EQ(marks->quads(), std::size_t(TrailMarks::kMaxQuads));
}

}  // namespace
}  // namespace hv
