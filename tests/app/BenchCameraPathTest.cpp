// The benchmark's camera must see the level as a player does: over the
// ground all round its loop, hills and roofs included, not through them.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "app/BenchCameraPath.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"

namespace bench_camera_path_test {

using hv::Vec3;

void slab(hv::Scene& s, Vec3 size, Vec3 centre) {
    auto& o = s.createObject("slab");
    o.addComponent<hv::BoxCollider>(size);
    o.transform().setPosition(centre);
}

void prop(hv::Scene& s, Vec3 at) {
    auto& o = s.createObject("prop");
    o.addComponent<hv::MeshRenderer>(hv::MeshBuilder::box({1, 1, 1}), nullptr);
    o.transform().setPosition(at);
}

float groundUnder(hv::Scene& s, Vec3 at) {
    auto hit = s.system<hv::PhysicsWorld>().raycast({at.x, 500, at.z}, {0, -1, 0}, 1000, false, true);
    return hit ? hit->point.y : -1e9f;
}

TEST(BenchCameraPath, RidesOverAHillOnItsLoopAndLowOverFlatGround) {
    // Props at the corners of a 160 m square fit a loop of radius 56 m
    // round the middle; a 12 m high block stands across it at the east.
    hvtest::TestEngine t([](hv::Scene& s) {
        slab(s, {400, 2, 400}, {0, -1, 0});
        slab(s, {30, 12, 30}, {56, 6, 0});
        for (float x : {-80.f, 80.f})
            for (float z : {-80.f, 80.f}) prop(s, {x, 0, z});
    });
    t.frames(1);
    BenchCameraPath path;
    path.fitTo(t.scene());
    float highest = 0;
    for (int i = 0; i < 1000; ++i) {
        float s = BenchCameraPath::kLoopSeconds * float(i) / 1000.f;
        Vec3 at = path.positionAt(s);
        float clearance = at.y - groundUnder(t.scene(), at);
        EXPECT_GT(clearance, 3.f) << "at " << s << " s";
        if (at.x < -40) {
            EXPECT_NEAR(clearance, path.height, 0.5f) << "over flat ground at " << s << " s";
        }
        highest = std::max(highest, at.y);
    }
    EXPECT_NEAR(highest, 12 + path.height, 0.5f) << "the block's top plus the height, no more";
}

}  // namespace bench_camera_path_test
