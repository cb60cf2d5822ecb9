// The ghost of the best run in a scene: what it is made of, when it shows
// and where it drives.
#include "play/GhostCar.h"

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/Prefs.h"
#include "play/Ghosts.h"
#include "play/RunClock.h"

namespace {

// A truck (a body, a collider and a drawn child) with a run clock and the
// ghost, as the gameplay scene wires them.
struct GhostScene {
    // The order of the steps matters. The ghost file lands in the engine's data directory, so the
    // engine is built first. The preferences and the file are then both in place before the first
    // frame, and the tests inspect the ghost right after that frame.
    explicit GhostScene(std::map<std::string, int> prefs, bool withGhostFile = true) {
        t = std::make_unique<hvtest::TestEngine>([this](hv::Scene& s) {
            hv::GameObject& jeep = s.createObject("jeep1");
            jeep.addComponent<hv::BoxCollider>(hv::Vec3{2, 2, 6});
            jeep.addComponent<hv::Rigidbody>().setKinematic(true);
            hv::GameObject& look = s.createObject("mesh", &jeep);
            // The offset is there to be checked: a copy that lost the child's own placement would
            // sit at zero instead of {0, 1, 0}.
            look.transform().setLocalPosition({0, 1, 0});
            look.addComponent<hv::MeshRenderer>(hv::MeshBuilder::box({2, 2, 6}, {0.9f, 0.1f, 0.1f, 1}),
                                                std::make_shared<hv::Material>("paint"));
            clock = &s.createObject("clock").addComponent<RunClock>();
            ghost = &s.createObject("ghost").addComponent<GhostCar>();
            ghost->clock = clock;
            ghost->trucks = {&jeep};
            truck = &jeep;
        });
        for (auto& [k, v] : prefs) hv::Prefs::instance()->SetInt(k, v);
        if (withGhostFile) {
            GhostTrack track;
            track.level = {BestTimes::Kind::TimeTrial, 1};
            track.timeMs = 1000;
            // 21 poses at 20 samples a second cover the 1000 ms exactly. Pose i stands at z = 2i,
            // so the run goes from 0 to 40 m at a steady 40 m/s.
            for (int i = 0; i <= 20; ++i)
                track.poses.push_back({{0, 0, 2.f * float(i)}, hv::Quat::identity()});
            Ghosts::save(track);
        }
        t->frames(1);
    }
    std::unique_ptr<hvtest::TestEngine> t;
    // Borrowed pointers into the engine's scene, filled in by the callback above. They are good
    // only as long as `t` lives.
    RunClock* clock = nullptr;
    GhostCar* ghost = nullptr;
    hv::GameObject* truck = nullptr;
};

// Must select the same level as the track saved above, or no ghost is loaded.
const std::map<std::string, int> kTimeTrial1{{"mode", 2}, {"StartTruckLevel", 1}};

}  // namespace

TEST(GhostCar, IsATranslucentCopyOfTheTruckWithNothingToCollideWith) {
    GhostScene s(kTimeTrial1);
    ASSERT_TRUE(s.ghost->loaded());
    ASSERT_NE(s.ghost->body(), nullptr);
    // `true` asks for inactive objects as well, since the ghost is still hidden before the truck
    // is released.
    auto looks = s.ghost->body()->getComponentsInChildren<hv::MeshRenderer>(true);
    ASSERT_EQ(looks.size(), 1u);
    const hv::MeshRenderer& copy = *looks.front();
    EXPECT_LT(copy.material()->color().a, 0.9f) << "drawn translucent";
    EXPECT_FALSE(copy.castShadows());
    EXPECT_EQ(copy.mesh()->vertexCount(),
              s.truck->find("mesh")->getComponent<hv::MeshRenderer>()->mesh()->vertexCount())
        << "the truck's own shape";
    EXPECT_EQ(copy.gameObject().transform().localPosition(), (hv::Vec3{0, 1, 0}));
    EXPECT_TRUE(s.ghost->gameObject().getComponentsInChildren<hv::Collider>(true).empty());
    EXPECT_TRUE(s.ghost->gameObject().getComponentsInChildren<hv::Rigidbody>(true).empty());
    EXPECT_FALSE(s.ghost->gameObject().compareTag("Player")) << "no trigger takes it for the player";
}

TEST(GhostCar, SetsOffWithTheRunsClockAndDrivesTheRecordedPoses) {
    GhostScene s(kTimeTrial1);
    // Idle time before the release must not count: the ghost follows the run's clock and not the
    // age of the scene.
    s.t->frames(30);
    EXPECT_FALSE(s.ghost->body()->activeInHierarchy()) << "hidden until the truck is released";
    s.clock->startDriving(s.truck, 1);
    s.t->frames(30);  // half a second: between samples 10 and 11 the track stands at 20 m
    EXPECT_TRUE(s.ghost->body()->activeInHierarchy());
    EXPECT_NEAR(s.ghost->gameObject().transform().position().z, 20.f, 1e-3f);
    // 2.5 s after the release the 1 s track is long over, so the position stays at the last pose,
    // z = 2 * 20 = 40.
    s.t->frames(120);
    EXPECT_NEAR(s.ghost->gameObject().transform().position().z, 40.f, 1e-3f) << "and waits at the goal";
}

TEST(GhostCar, NoGhostOffItsLevelsOrWhenTurnedOff) {
    struct Case {
        std::map<std::string, int> prefs;
        bool file;
        const char* why;
    };
    // Each of the first three cases has a ghost file on disk, so only its preferences can keep the
    // ghost away. The last has the good preferences of the other tests and lacks only the file.
    const Case cases[] = {
        {{{"mode", 2}, {"StartTruckLevel", 1}, {"GhostToggle", 1}}, true, "ghosts turned off"},
        {{{"mode", 3}, {"StartTruckLevel", 1}}, true, "career keeps its own ghosts"},
        {{{"mode", 4}, {"parking", 1}, {"StartTruckLevel", 1}}, true, "parking has none"},
        {{{"mode", 2}, {"StartTruckLevel", 1}}, false, "no best run yet"},
    };
    for (const Case& c : cases) {
        GhostScene s(c.prefs, c.file);
        EXPECT_FALSE(s.ghost->loaded()) << c.why;
        EXPECT_EQ(s.ghost->body(), nullptr) << c.why;
    }
}
