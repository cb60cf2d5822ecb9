// Dust where a load lands and spray where something falls into water, with
// real physics contacts: a piece hitting the ground raises a cloud, the
// truck's bed and other cargo do not, and water splashes once a body until
// it has come out again.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "camera/CargoDust.h"
#include "camera/WaterSplash.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Puffs.h"

namespace {

using hv::Vec3;

// Drops bodies under real physics and counts the particle bursts their landings cause. Yard builds
// the ground, a dust emitter, a truck with a bed and one crate, whose drop height and landing
// place come from the constructor's arguments; the cargo test builds a new Yard for each case, so
// counts start from zero. The water test builds its own scene, lets a rock fall into a trigger
// box, then lifts it out and drops it again. Both read the counter kept by the component and the
// burst recorded by the emitter.
struct Yard {
    hv::GameObject* crate = nullptr;
    hv::GameObject* truckBed = nullptr;
    hv::Puffs* dust = nullptr;
    hvtest::TestEngine t;

    // A crate dropped from `height` over the ground (or over the truck's bed).
    explicit Yard(float height, bool overBed = false)
        : t([&, height, overBed](hv::Scene& s) {
              auto& ground = s.createObject("ground");
              ground.addComponent<hv::BoxCollider>(Vec3{100, 1, 100});
              // The box is 1 high and centred at -0.5, which puts the ground's surface at y 0, the
              // height expected of the burst later.
              ground.transform().setPosition({0, -0.5f, 0});
              dust = &s.createObject("cargoDust").addComponent<hv::Puffs>(hv::Puffs::impact());
              auto& truck = s.createObject("truck");
              truck.setTag("Player");
              truck.transform().setPosition({0, 0, 20});
              truckBed = &s.createObject("bed", &truck);
              // Centred at 1.2 and 0.2 high, the bed has its top at 1.3. The crate's start adds
              // that 1.3 plus half its own height: 2 m over the bed its centre is at 2 + 0.5 + 1.3
              // = 3.8, at the truck's z of 20.
              truckBed->addComponent<hv::BoxCollider>(Vec3{3, 0.2f, 6}).setCenter({0, 1.2f, 0});
              crate = &s.createObject("crate");
              crate->setTag("cargo");
              crate->transform().setPosition(
                  {0, height + 0.5f + (overBed ? 1.3f : 0.f), overBed ? 20.f : 0.f});
              crate->addComponent<hv::Rigidbody>().setMass(40);
              crate->addComponent<hv::BoxCollider>(Vec3{1, 1, 1});
              crate->addComponent<CargoDust>();
          }) {}
};

TEST(CargoDust, ALoadThatHitsTheGroundRaisesACloudTheTrucksBedDoesNot) {
    struct Case {
        const char* why;
        float height;
        bool overBed;
        int clouds;
    };
    const Case cases[] = {
        {"dropped 2 m onto the ground", 2, false, 1},
        {"set down gently", 0.02f, false, 0},
        {"dropped onto the truck's bed", 2, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Yard y(c.height, c.overBed);
        y.t.seconds(2);
        auto* d = y.crate->getComponent<CargoDust>();
        // The scene never assigns dust, so this checks that the component found the emitter by
        // itself.
        EXPECT_EQ(d->dust, y.dust);
        EXPECT_EQ(d->clouds(), c.clouds);
        EXPECT_EQ(int(y.dust->burstCount()), c.clouds);
        // A case without a cloud has no burst to look at, so the list is indexed only when one is
        // expected.
        if (c.clouds) {
            const hv::Puffs::Burst& b = y.dust->recentBursts()[0];
            EXPECT_NEAR(b.at.y, 0.f, 0.1f) << "from where it landed";
            EXPECT_GT(b.count, 0);
        }
    }
}

TEST(WaterSplash, ABodyFallingInSplashesOnceUntilItComesOut) {
    hv::GameObject* water = nullptr;
    hv::GameObject* rock = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        water = &s.createObject("water");
        water->transform().setPosition({0, 1, 0});
        water->addComponent<hv::BoxCollider>(Vec3{10, 2, 10}).setTrigger(true);
        water->addComponent<hv::Puffs>(hv::Puffs::splash());
        auto& surface = s.createObject("surface", water);
        // Local -0.9 under a parent at y 1 puts the surface at 0.1, while the trigger box reaches
        // from 0 to 2. A burst at 0.1 therefore comes from the surface object and not from the top
        // of the box.
        surface.transform().setLocalPosition({0, -0.9f, 0});
        water->addComponent<WaterSplash>().surface = &surface;
        rock = &s.createObject("rock");
        rock->transform().setPosition({2, 6, 1});
        rock->addComponent<hv::Rigidbody>().setMass(500);
        rock->addComponent<hv::BoxCollider>(Vec3{1, 1, 1});
    });
    t.seconds(1.5f);
    auto* splash = water->getComponent<WaterSplash>();
    auto* puffs = water->getComponent<hv::Puffs>();
    // This has to be an ASSERT: without a splash the test must stop before it indexes the first
    // burst.
    ASSERT_EQ(splash->splashes(), 1);
    const hv::Puffs::Burst& b = puffs->recentBursts()[0];
    EXPECT_NEAR(b.at.y, 0.1f, 1e-3f) << "at the surface";
    EXPECT_NEAR(b.at.x, 2.f, 0.2f);
    EXPECT_GT(b.velocity.y, 3.f) << "thrown up";
    t.seconds(1);
    EXPECT_EQ(splash->splashes(), 1) << "once while it is in";
    // Out and in again: a second splash.
    hv::PhysicsWorld::teleport(*rock, {2, 8, 1});
    t.seconds(2);
    EXPECT_EQ(splash->splashes(), 2);
}

}  // namespace
