// A static box larger than BoxCollider::kMeshAbove becomes a triangle mesh,
// built once per size and shared: by boxes of that size in one scene and by
// the scenes that follow (each gameplay load builds the same ground).
#include <gtest/gtest.h>

#include <btBulletDynamicsCommon.h>

#include <set>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace box_mesh_test {

using hv::Vec3;

hv::GameObject& slab(hv::Scene& s, Vec3 size, Vec3 centre) {
    auto& o = s.createObject("slab");
    o.addComponent<hv::BoxCollider>(size);
    o.transform().setPosition(centre);
    return o;
}

std::set<const btCollisionShape*> meshShapes(hv::Scene& s) {
    std::set<const btCollisionShape*> out;
    auto& world = s.system<hv::PhysicsWorld>().bullet();
    for (int i = 0; i < world.getNumCollisionObjects(); ++i) {
        const btCollisionShape* shape = world.getCollisionObjectArray()[i]->getCollisionShape();
        if (shape->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE) out.insert(shape);
    }
    return out;
}

// The top of a slab seen from 10 m above the point (x, z).
void expectTopAt(hv::Scene& s, float x, float z, float top) {
    auto hit = s.system<hv::PhysicsWorld>().raycast({x, top + 10, z}, {0, -1, 0}, 50);
    ASSERT_TRUE(hit) << x << ", " << z;
    EXPECT_NEAR(hit->point.y, top, 1e-4f) << x << ", " << z;
    EXPECT_NEAR(hit->normal.y, 1.f, 1e-5f) << x << ", " << z;
}

TEST(BoxMesh, BoxesOfOneSizeShareTheirMeshAcrossScenes) {
    const Vec3 big{400, 2, 400}, other{300, 2, 300};
    std::set<const btCollisionShape*> first;
    {
        hvtest::TestEngine t([&](hv::Scene& s) {
            slab(s, big, {0, -1, 0});
            slab(s, big, {1000, 4, 0});
            slab(s, other, {0, -1, 1000});
        });
        t.frames(1);
        first = meshShapes(t.scene());
        EXPECT_EQ(first.size(), 2u) << "two sizes, two meshes for three slabs";
        expectTopAt(t.scene(), 150, -120, 0);
        expectTopAt(t.scene(), 1150, 30, 5);
        expectTopAt(t.scene(), -100, 1100, 0);
    }
    // The first scene is gone; a new one builds the big slab again.
    hvtest::TestEngine t([&](hv::Scene& s) { slab(s, big, {0, 20, 0}); });
    t.frames(1);
    auto again = meshShapes(t.scene());
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(first.count(*again.begin()), 1u) << "the mesh built for the first scene";
    expectTopAt(t.scene(), -190, 190, 21);
}

}  // namespace box_mesh_test
