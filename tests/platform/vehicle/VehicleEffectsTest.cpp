// What a truck throws up, from what it does: smoke that thickens as the
// engine pulls, dust that rises with speed, skid marks only where a tyre
// slides, and nothing while the truck is held still; on the low graphics
// setting, about half as many puffs of it all.
#include <gtest/gtest.h>

#include "TruckFixtures.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Puffs.h"
#include "platform/render/TrailMarks.h"
#include "platform/render/gl/PuffSimulation.h"
#include "platform/vehicle/VehicleEffects.h"

namespace {

using hv::DrivingInput;
using hv::Vec3;
using truckfix::Rig;

struct EffectsRig : Rig {
    hv::VehicleEffects* fx = nullptr;
    hv::TrailMarks* marks = nullptr;
};

std::function<void(hv::Scene&)> effectsScene(EffectsRig& rig) {
    return truckfix::scene(rig, 1, truckfix::Load::None, 10.f, [&rig](hv::Scene& s) {
        rig.marks = &s.createObject("skidMarks").addComponent<hv::TrailMarks>();
        auto& o = s.createObject("effects", rig.truck);
        rig.fx = &o.addComponent<hv::VehicleEffects>();
        rig.fx->smoke = &s.createObject("exhaust", rig.truck).addComponent<hv::Puffs>(hv::Puffs::smoke());
        rig.fx->dust.push_back(&s.createObject("dust", rig.truck).addComponent<hv::Puffs>(hv::Puffs::dust()));
    });
}

TEST(VehicleEffectsTest, SmokeThickensWithTheThrottleAndDustRisesWithSpeed) {
    EffectsRig rig;
    hvtest::TestEngine t(effectsScene(rig));
    t.seconds(1);
    EXPECT_EQ(rig.fx->marks, rig.marks) << "the scene's marks, found";
    float idle = rig.fx->smoke->rate;
    EXPECT_GT(idle, 0.f) << "a wisp at idle";
    EXPECT_EQ(rig.fx->dust[0]->rate, 0.f) << "standing: no dust";
    truckfix::drive(t, rig, 1, [](float) { return DrivingInput{1, 0}; });
    EXPECT_GT(rig.fx->smoke->rate, idle * 3) << "pulling hard";
    truckfix::drive(t, rig, 6, [](float) { return DrivingInput{1, 0}; });
    ASSERT_GT(rig.controller->forwardSpeed(), 8.f);
    float dust = rig.fx->dust[0]->rate;
    EXPECT_GT(dust, 2.f);
    EXPECT_GT(rig.fx->dust[0]->movingWith.z, 7.f) << "the dust knows how the truck goes";
    EXPECT_EQ(rig.marks->quads(), 0u) << "rolling straight marks nothing";

    // Held still (a refill), it shows nothing.
    rig.body->setKinematic(true);
    t.frames(2);
    EXPECT_EQ(rig.fx->smoke->rate, 0.f);
    EXPECT_EQ(rig.fx->dust[0]->rate, 0.f);
}

TEST(VehicleEffectsTest, ASlidingTruckLeavesSkidMarksAndACloud) {
    EffectsRig rig;
    hvtest::TestEngine t(effectsScene(rig));
    t.seconds(1);
    truckfix::drive(t, rig, 6, [](float) { return DrivingInput{1, 0}; });
    float rolling = rig.fx->dust[0]->rate;
    // Flung into a spin: every tyre scrubs sideways.
    rig.body->setAngularVelocity({0, 150, 0});
    bool marked = false, cloud = false;
    for (int i = 0; i < 30; ++i) {
        t.frames(1);
        marked |= rig.marks->quads() > 0;
        cloud |= rig.fx->slip() > hv::VehicleEffects::kSlip && rig.fx->dust[0]->rate > rolling + 5;
    }
    EXPECT_TRUE(marked);
    EXPECT_TRUE(cloud);
}

// The same drive run at full density and at the low setting's half: the
// exhaust, the dust and a load's landing clouds all thin out, none vanish.
TEST(VehicleEffectsTest, TheLowSettingMakesAboutHalfTheSmokeAndDust) {
    EffectsRig rig;
    hvtest::TestEngine t(effectsScene(rig));
    t.seconds(1);
    hv::PuffSimulation high, low;
    std::vector<hv::Puffs*> sources{rig.fx->smoke, rig.fx->dust[0]};
    double highSum = 0, lowSum = 0;
    int frame = 0;
    truckfix::drive(t, rig, 8, [&](float) {
        // Now and then a load lands beside the truck.
        if (++frame % 60 == 0) rig.fx->dust[0]->burst(rig.truck->transform().position(), 7);
        for (auto [sim, density] : {std::pair{&high, 1.f}, std::pair{&low, 0.5f}}) {
            sim->beginFrame();
            for (hv::Puffs* p : sources)
                sim->simulate(*p, p->gameObject().transform().position(), hv::Time::timeExact(), density);
        }
        highSum += double(high.count());
        lowSum += double(low.count());
        return DrivingInput{1, 0};
    });
    ASSERT_GT(highSum / frame, 15.0) << "the drive raises smoke and dust";
    EXPECT_LT(lowSum, highSum * 0.65) << "clearly fewer on low";
    EXPECT_GT(lowSum, highSum * 0.35) << "about half, not none";
}

}  // namespace
