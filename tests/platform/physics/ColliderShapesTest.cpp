// Each collider shape comes to rest where its geometry says.
#include <gtest/gtest.h>

#include <functional>

#include "PhysicsFixtures.h"
#include "TestEngine.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConvexCollider.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/physics/HeightfieldCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/SphereCollider.h"

namespace {

using hv::Vec3;

// Cases from two tables each run in a fresh engine, so no body is carried from one case to the
// next. The first table drops a dynamic body of some shape onto the ground, the second drops a
// ball onto some static floor. After three simulated seconds the height of the centre is compared
// with the value worked out from the geometry. The floors are then also probed with a ray, and a
// last test hands malformed data to the mesh and height field setters and checks what they keep.
struct Resting {
    const char* why;
    std::function<void(hv::GameObject&)> addShape;
    float restHeight;  // of the body's centre on the ground at y = 0
};

TEST(ColliderShapesTest, DynamicShapesRestOnTheirGeometry) {
    const Resting cases[] = {
        {"box 0.6 high rests on its face",
         [](hv::GameObject& o) {
             // The size is the full extent, not the half: 0.6 high leaves the centre 0.3 above the
             // ground.
             o.addComponent<hv::BoxCollider>(Vec3{1, 0.6f, 1});
         },
         0.3f},
        {"ball of radius 0.4", [](hv::GameObject& o) { o.addComponent<hv::SphereCollider>(0.4f); }, 0.4f},
        {"capsule lying along X rests on its side",
         [](hv::GameObject& o) { o.addComponent<hv::CapsuleCollider>(0.3f, 1.6f, 0); }, 0.3f},
        {"standing cylinder 1 high",
         [](hv::GameObject& o) { o.addComponent<hv::CylinderCollider>(0.3f, 1.f, 1); }, 0.5f},
        {"pyramid hull rests on its square base 0.25 below its origin",
         [](hv::GameObject& o) {
             // The four base corners at y = -0.25 take the weight, so the origin rests at 0.25.
             // The fifth point, the tip at y = 0.5, plays no part in the rest height.
             o.addComponent<hv::ConvexCollider>(std::vector<Vec3>{{-0.5f, -0.25f, -0.5f},
                                                                  {0.5f, -0.25f, -0.5f},
                                                                  {0.5f, -0.25f, 0.5f},
                                                                  {-0.5f, -0.25f, 0.5f},
                                                                  {0, 0.5f, 0}});
         },
         0.25f},
        {"scaled box: size times the object's scale",
         [](hv::GameObject& o) {
             // The box is 0.5 high and the scale in y is 2, so it stands 1 m high and its centre
             // rests at 0.5. If the scale were ignored it would rest at 0.25, far outside the
             // tolerance.
             o.transform().setLocalScale({1, 2, 1});
             o.addComponent<hv::BoxCollider>(Vec3{1, 0.5f, 1});
         },
         0.5f},
        {"offset centre: the shape sits above the object's origin",
         [](hv::GameObject& o) {
             // The box spans y = 0 to 1 in the object's own space, so its bottom is level with the
             // origin and the origin comes down to 0. Without the offset it would stay at 0.5.
             o.addComponent<hv::BoxCollider>(Vec3{1, 1, 1}).setCenter({0, 0.5f, 0});
         },
         0.f},
    };
    for (const auto& c : cases) {
        // Filled in by the setup callback and read after the run; the object belongs to the scene,
        // so the pointer is good only while the engine of this case lives.
        hv::GameObject* body = nullptr;
        hvtest::TestEngine t([&](hv::Scene& s) {
            physfix::ground(s);
            body = &s.createObject("body");
            body->transform().setPosition({0, 2, 0});
            c.addShape(*body);
            body->addComponent<hv::Rigidbody>();
        });
        // Falling 2 m takes about 0.64 s, which leaves more than two seconds to settle.
        t.seconds(3);
        EXPECT_NEAR(body->transform().position().y, c.restHeight, 0.02f) << c.why;
    }
}

// Unlike the shape cases, these build the whole floor themselves and add no ground below it, so a
// ball that slips through keeps falling and misses the expected height by metres.
struct Floor {
    const char* why;
    std::function<void(hv::Scene&)> build;
    float top;  // height of the floor under x = z = 0
};

TEST(ColliderShapesTest, StaticFloorsHoldABall) {
    const Floor cases[] = {
        {"triangle mesh quad at y = 1",
         [](hv::Scene& s) {
             auto& o = s.createObject("mesh");
             // Two triangles share the diagonal from corner 0 to corner 2, and both are wound so
             // that their normals point up. The ball and the later ray come down at x = z = 0,
             // right on that shared edge.
             o.addComponent<hv::MeshCollider>(
                 std::vector<Vec3>{{-5, 1, -5}, {5, 1, -5}, {5, 1, 5}, {-5, 1, 5}},
                 std::vector<std::uint32_t>{0, 2, 1, 0, 3, 2});
         },
         1.f},
        {"flat height field at 2 m, centred on its object",
         [](hv::Scene& s) {
             auto& o = s.createObject("terrain");
             // Five samples a side make four cells of 2 m, so the field reaches from -4 to 4
             // around its object.
             o.addComponent<hv::HeightfieldCollider>().setHeights(5, 5, std::vector<float>(25, 2.f), 2.f);
         },
         2.f},
        {"height field sloping 1 m per metre in x: 0.5 at the middle of a cell",
         [](hv::Scene& s) {
             auto& o = s.createObject("terrain");
             // Samples go row by row with x running fastest. Columns 1 and 2 lie at x = -0.5 and
             // 0.5 with heights 1 and 2, so the surface under x = 0 is at 1.5.
             std::vector<float> h;
             for (int z = 0; z < 4; ++z)
                 for (int x = 0; x < 4; ++x) h.push_back(float(x));  // x = -1.5 .. 1.5 m
             o.addComponent<hv::HeightfieldCollider>().setHeights(4, 4, h, 1.f);
         },
         1.5f},
        {"a 2 km static box stays exact",
         [](hv::Scene& s) {
             auto& o = s.createObject("plain");
             // The box is 2 m thick, so a centre at y = -1 puts its top at exactly 0.
             o.addComponent<hv::BoxCollider>(Vec3{2000, 2, 2000});
             o.transform().setPosition({0, -1, 0});
         },
         0.f},
    };
    for (const auto& c : cases) {
        hv::GameObject* ball = nullptr;
        hvtest::TestEngine t([&](hv::Scene& s) {
            c.build(s);
            ball = &s.createObject("ball");
            ball->transform().setPosition({0, 4, 0});
            ball->addComponent<hv::SphereCollider>(0.5f);
            // Holding x and z keeps the ball above the point whose height is compared; on the
            // slope it would otherwise roll away downhill.
            ball->addComponent<hv::Rigidbody>().setConstraints(hv::RigidbodyConstraints::FreezePositionX |
                                                               hv::RigidbodyConstraints::FreezePositionZ);
        });
        t.seconds(3);
        float expectedCentre = c.top + 0.5f;
        // The case is picked by a word in its text, so rewording it must keep "sloping". The
        // centre is 0.5 from the slope at right angles, which is 0.5 / cos 45 = 0.707 straight up:
        // 1.5 + 0.707 = 2.207.
        if (std::string(c.why).find("sloping") != std::string::npos)
            expectedCentre =
                c.top + 0.5f * std::sqrt(2.f);  // a ball on a 45 degree slope touches at its side
        EXPECT_NEAR(ball->transform().position().y, expectedCentre, 0.03f) << c.why;
        // The ball has to be gone first, or the ray from y = 10 would meet its top before the
        // floor.
        ball->setActive(false);
        t.frames(1);
        auto floorHit = t.scene().system<hv::PhysicsWorld>().raycast({0, 10, 0}, {0, -1, 0}, 20);
        // An assertion that stops the test, because the next line reads through the hit.
        ASSERT_TRUE(floorHit) << c.why;
        // The ray reads the surface itself with no settling involved, so the tolerance is 1 mm
        // instead of 3 cm.
        EXPECT_NEAR(floorHit->point.y, c.top, 1e-3f) << c.why;
    }
}

// The setters answer false to bad input and leave what they held before, which is checked on a
// mesh that was filled and on a field that never was.
TEST(ColliderShapesTest, MalformedMeshAndFieldAreRefused) {
    hvtest::TestEngine t;
    auto& o = t.scene().createObject("bad");
    auto& mesh = o.addComponent<hv::MeshCollider>();
    EXPECT_FALSE(mesh.setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1}));     // not whole triangles
    EXPECT_FALSE(mesh.setMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2}));  // index past the vertices
    // A valid triangle goes in between the refusals, so that the empty mesh refused next has
    // something it could wrongly wipe out.
    EXPECT_TRUE(mesh.setMesh({{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, {0, 1, 2}));
    EXPECT_EQ(mesh.triangleCount(), 1u);
    EXPECT_FALSE(mesh.setMesh({}, {}));
    EXPECT_EQ(mesh.triangleCount(), 1u);  // kept
    auto& field = o.addComponent<hv::HeightfieldCollider>();
    // A 3 by 3 field needs 9 samples and gets 8. The next two calls have the right number of
    // samples but a single column, which encloses no cell, and a spacing of zero.
    EXPECT_FALSE(field.setHeights(3, 3, std::vector<float>(8, 0.f), 1.f));
    EXPECT_FALSE(field.setHeights(1, 5, std::vector<float>(5, 0.f), 1.f));
    EXPECT_FALSE(field.setHeights(2, 2, std::vector<float>(4, 0.f), 0.f));
    EXPECT_EQ(field.columns(), 0);
    // The text comes from the first refused call, whose two indices do not make a triangle.
    EXPECT_NE(t.logText().find("not a whole number of triangles"), std::string::npos);
}

}  // namespace
