// The looks of the trucks and their loads against what physics knows of
// them: a load's mesh is its collider's shape, the drawn truck stands on its
// wheels and carries its load on the planks, its wheels are where the wheel
// physics is, and the decoration boards are big, turned to the viewer and
// painted with the shop's materials. Art is made only when first drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/WheelCollider.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshInstances.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CargoPieces.h"
#include "platform/vehicle/DrawnWheels.h"
#include "platform/vehicle/TruckBuilder.h"
#include "platform/vehicle/TruckBuilds.h"
#include "scenes/models/CarModel.h"
#include "scenes/models/CargoModel.h"
#include "scenes/models/TruckModel.h"

namespace {

using hv::Vec3;

struct Faces {
    float area = 0;
    Vec3 normalSum;
    float lowest = 1e9f;
    int towardsBack = 0, towardsLeft = 0, towardsRight = 0;
};

Faces facesOf(const hv::Mesh& m) {
    Faces f;
    const auto& v = m.vertices();
    const auto& ix = m.indices();
    for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
        Vec3 a = v[ix[t]], b = v[ix[t + 1]], c = v[ix[t + 2]];
        Vec3 n = Vec3::cross(b - a, c - a);
        f.area += n.length() * 0.5f;
        Vec3 u = n.normalized();
        f.normalSum += u;
        f.towardsBack += u.z < -0.9f;
        f.towardsLeft += u.x < -0.9f;
        f.towardsRight += u.x > 0.9f;
        f.lowest = std::min({f.lowest, a.y, b.y, c.y});
    }
    return f;
}

// The height of the highest face of `m` over (x, z), or -1e9 where none is.
float heightAt(const hv::Mesh& m, float x, float z) {
    const auto& v = m.vertices();
    const auto& ix = m.indices();
    float top = -1e9f;
    for (std::size_t t = 0; t + 2 < ix.size(); t += 3) {
        Vec3 a = v[ix[t]], b = v[ix[t + 1]], c = v[ix[t + 2]];
        float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
        if (std::fabs(d) < 1e-9f) continue;
        float l1 = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
        float l2 = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
        float l3 = 1 - l1 - l2;
        if (l1 < 0 || l2 < 0 || l3 < 0) continue;
        top = std::max(top, l1 * a.y + l2 * b.y + l3 * c.y);
    }
    return top;
}

const hv::Mesh& meshOf(const hv::GameObject& truck, const char* part) {
    return *truck.find(part)->getComponent<hv::MeshRenderer>()->mesh();
}

struct Dressed {
    hv::GameObject* truck = nullptr;
    std::shared_ptr<hv::Material> banner = std::make_shared<hv::Material>("banner");
    std::shared_ptr<hv::Material> poetry = std::make_shared<hv::Material>("poetry");
};

TEST(TruckModelTest, EveryTruckIsDrawnOverItsPhysics) {
    for (int no = 1; no <= 4; ++no) {
        const hv::TruckBuild& b = hv::TruckBuilds::shared().get(no);
        SCOPED_TRACE(b.name);
        Dressed d;
        hvtest::TestEngine t([&](hv::Scene& s) {
            d.truck = &hv::buildTruck(s, no);
            TruckModel::dress(s, *d.truck, b, TruckModel::look(no), d.banner, d.poetry);
        });
        for (const char* part : {"body", "lamps", "bannerPanel", "poetryPanel"})
            EXPECT_FALSE(meshOf(*d.truck, part).built()) << part << ": no art before it is drawn";

        // The body stays within the truck's length, stands on the ground and
        // leaves the bed's top to the load.
        const hv::Mesh& body = meshOf(*d.truck, "body");
        hv::Mesh::Bounds bb = body.bounds();
        EXPECT_NEAR(bb.max.z, b.length * 0.5f, 0.06f);
        EXPECT_NEAR(bb.min.z, -b.length * 0.5f, 0.06f);
        EXPECT_LT(bb.max.x, b.width * 0.5f + 0.25f) << "only the mirrors stand out";
        EXPECT_GE(bb.min.y, 0.f);
        const float cabBack = b.length * 0.5f - b.cabLength;
        // The top of every 10 cm patch over the bed (joints between planks
        // are narrower).
        auto patchTop = [&](float x, float z) {
            float top = -1e9f;
            for (float dx = -0.05f; dx <= 0.05f; dx += 0.01f) top = std::max(top, heightAt(body, x + dx, z));
            return top;
        };
        for (float x : {-0.6f, 0.f, 0.6f})
            for (float z = -b.length * 0.5f + 0.3f; z < cabBack - 0.3f; z += 0.7f)
                EXPECT_NEAR(patchTop(x, z), b.bedHeight, 1e-3f)
                    << "the planks are the bed's top at " << x << ", " << z;

        // A drawn wheel for every wheel of the physics, where it is; a
        // semi-trailer's tractor has its drive axle too.
        auto* drawn = d.truck->find("wheels")->getComponent<hv::DrawnWheels>();
        auto colliders = d.truck->getComponentsInChildren<hv::WheelCollider>(true);
        bool semi = TruckModel::look(no).semiTrailer;
        ASSERT_EQ(drawn->wheels.size(), colliders.size() + (semi ? 2 : 0));
        for (std::size_t i = 0; i < colliders.size(); ++i) {
            Vec3 at = colliders[i]->gameObject().transform().localPosition();
            EXPECT_EQ(drawn->wheels[i].collider, colliders[i]);
            EXPECT_FLOAT_EQ(drawn->wheels[i].rest.x, at.x);
            EXPECT_FLOAT_EQ(drawn->wheels[i].rest.z, at.z);
            EXPECT_FLOAT_EQ(drawn->wheels[i].radius, b.wheelRadius);
        }
        EXPECT_EQ(d.truck->find("wheels")->getComponent<hv::MeshInstances>()->size(), drawn->wheels.size());

        // The decoration boards: poetry across the back of the headboard,
        // above the load; the banner on both sides and the tail.
        auto* poetry = d.truck->find("poetryPanel")->getComponent<hv::MeshRenderer>();
        auto* banner = d.truck->find("bannerPanel")->getComponent<hv::MeshRenderer>();
        EXPECT_EQ(poetry->material(), d.poetry);
        EXPECT_EQ(banner->material(), d.banner);
        Faces p = facesOf(*poetry->mesh()), n = facesOf(*banner->mesh());
        EXPECT_GT(p.area, 1.8f) << "big enough to read";
        EXPECT_GT(p.towardsBack, 0);
        EXPECT_LT(p.normalSum.z, 0.f);
        EXPECT_GT(p.lowest, b.bedHeight + 0.4f) << "over a load a metre high";
        EXPECT_GT(n.area, 2.f);
        EXPECT_GT(n.towardsBack, 0);
        EXPECT_GT(n.towardsLeft, 0);
        EXPECT_GT(n.towardsRight, 0);
        EXPECT_FALSE(poetry->mesh()->uvs().empty());
    }
}

TEST(TruckModelTest, AShowroomTruckStandsOnWheelsOfItsOwn) {
    const hv::TruckBuild& b = hv::TruckBuilds::shared().get(3);
    Dressed d;
    hvtest::TestEngine t([&](hv::Scene& s) {
        d.truck = &s.createObject("trucks[2]");
        TruckModel::dress(s, *d.truck, b, TruckModel::look(3), d.banner, d.poetry);
    });
    auto* drawn = d.truck->find("wheels")->getComponent<hv::DrawnWheels>();
    EXPECT_EQ(drawn->wheels.size(), std::size_t(2 * (1 + b.rearAxles) + 2));
    for (const auto& w : drawn->wheels) {
        EXPECT_EQ(w.collider, nullptr);
        EXPECT_FLOAT_EQ(w.rest.y, b.wheelRadius) << "on the ground";
    }
}

// Each load's mesh against the collider its piece gets.
TEST(CargoModelTest, EveryLoadIsDrawnInItsColliderShape) {
    const Vec3 crate{1, 1, 1};
    for (int variant = 0; variant < 4; ++variant) {
        SCOPED_TRACE(variant);
        hv::Mesh::Bounds c = CargoModel::crateMesh(crate, variant)->bounds();
        for (float lo : {c.min.x, c.min.y, c.min.z}) EXPECT_NEAR(lo, -0.5f, 0.015f);
        for (float hi : {c.max.x, c.max.y, c.max.z}) EXPECT_NEAR(hi, 0.5f, 0.015f);

        auto drum = CargoModel::barrelMesh(0.35f, 1.f, variant);
        hv::Mesh::Bounds d = drum->bounds();
        EXPECT_NEAR(d.min.y, -0.5f, 0.005f);
        EXPECT_NEAR(d.max.y, 0.5f, 0.03f);
        float widest = 0;
        for (Vec3 p : drum->vertices()) widest = std::max(widest, std::hypot(p.x, p.z));
        EXPECT_NEAR(widest, 0.35f, 0.005f) << "round, as wide as its cylinder";

        // A gas bottle is drawn from the outline its collider's hull turns.
        auto outline = hv::CargoPieces::bottleOutline(0.35f, 1.f);
        for (Vec3 p : CargoModel::bottleMesh(0.35f, 1.f, variant)->vertices()) {
            bool on = false;
            for (hv::Vec2 o : outline)
                on |= std::fabs(o.y - p.y) < 1e-4f && std::fabs(o.x - std::hypot(p.x, p.z)) < 1e-3f;
            ASSERT_TRUE(on) << p.x << ", " << p.y << ", " << p.z;
        }

        auto log = CargoModel::logMesh(0.25f, 4.f, variant);
        hv::Mesh::Bounds l = log->bounds();
        EXPECT_NEAR(l.min.z, -2.f, 1e-4f) << "lying along the truck, cut flat";
        EXPECT_NEAR(l.max.z, 2.f, 1e-4f);
        for (Vec3 p : log->vertices()) EXPECT_LE(std::hypot(p.x, p.y), 0.25f + 1e-4f);

        // A pipe: the same lying cylinder outside, and a bore open from end
        // to end, its wall facing in.
        auto pipe = CargoModel::pipeMesh(0.25f, 4.f, variant);
        hv::Mesh::Bounds pb = pipe->bounds();
        EXPECT_NEAR(pb.min.z, -2.f, 1e-4f);
        EXPECT_NEAR(pb.max.z, 2.f, 1e-4f);
        int boreFaces = 0;
        for (std::size_t i = 0; i < pipe->vertices().size(); ++i) {
            Vec3 p = pipe->vertices()[i], n = pipe->normals()[i];
            float radial = std::hypot(p.x, p.y);
            EXPECT_LE(radial, 0.25f + 1e-4f);
            EXPECT_GE(radial, 0.25f * CargoModel::kBore - 1e-4f) << "nothing closes the bore";
            if (radial < 0.25f * CargoModel::kBore + 1e-4f && n.x * p.x + n.y * p.y < 0) ++boreFaces;
        }
        EXPECT_GT(boreFaces, 0) << "the bore's wall faces its axis";
    }
    EXPECT_EQ(CargoModel::barrelMesh(0.35f, 1.f, 1), CargoModel::barrelMesh(0.35f, 1.f, 1)) << "shared";
    EXPECT_NE(CargoModel::barrelMesh(0.35f, 1.f, 1), CargoModel::barrelMesh(0.35f, 1.f, 2));
}

TEST(CarModelTest, TheFarWheelFillsTheNearOnesPlaceWithFarFewerTriangles) {
    const hv::Mesh &near = *CarModel::wheel(), &far = *CarModel::farWheel();
    EXPECT_LT(far.triangleCount() * 4, near.triangleCount());
    hv::Mesh::Bounds a = near.bounds(), b = far.bounds();
    for (float d : {a.min.x - b.min.x, a.min.y - b.min.y, a.min.z - b.min.z, a.max.x - b.max.x,
                    a.max.y - b.max.y, a.max.z - b.max.z})
        EXPECT_NEAR(d, 0, 0.02f) << "the same size: no jump where one takes over";
}

}  // namespace
