// The HUD's speedometer reads the player's truck: whole km/h, 0 at rest,
// backing up as a positive speed, and its bar a share of the top speed.
#include <gtest/gtest.h>

#include "TruckFixtures.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/Speedometer.h"

namespace {

using hv::DrivingInput;
using truckfix::Rig;

TEST(Speedometer, ShowsThePlayersSpeedInWholeKilometresAnHour) {
    Rig rig;
    hv::Speedometer* meter = nullptr;
    hvtest::TestEngine t(truckfix::scene(rig, 1, false, 10, [&](hv::Scene& s) {
        hv::GameObject& o = s.createObject("speedometer");
        // The meter is given its text and its bar but no truck, so it has to find the player's
        // truck by itself.
        meter = &o.addComponent<hv::Speedometer>();
        meter->reading = &s.createObject("reading", &o).addComponent<hv::Text>();
        meter->bar = &s.createObject("bar", &o).addComponent<hv::Image>();
    }));
    t.seconds(1);
    EXPECT_EQ(meter->reading->text(), "0") << "at rest";
    EXPECT_FLOAT_EQ(meter->bar->fillAmount(), 0.f);
    truckfix::drive(t, rig, 6, [](float) { return DrivingInput{1, 0}; });
    float kmh = rig.controller->speedKmh();
    // Stops the test if the truck hardly moved, since near-zero readings would satisfy the checks
    // below without proving anything.
    ASSERT_GT(kmh, 30.f);
    t.frames(1);
    // Rounding to a whole number is off by 0.5 at most; the 0.1 is slack on top.
    EXPECT_NEAR(meter->shown(), rig.controller->speedKmh(), 0.5f + 0.1f);
    EXPECT_EQ(meter->reading->text(), std::to_string(meter->shown()));
    // The bar follows the rounded number, not the raw speed, so text and bar agree.
    EXPECT_FLOAT_EQ(meter->bar->fillAmount(), float(meter->shown()) / rig.build().handling.topSpeedKmh);
    truckfix::drive(t, rig, 12, [](float) { return DrivingInput{-1, 0}; });
    // The controller's speed is signed and the meter's is not: below -5 here must read above 5
    // there.
    ASSERT_LT(rig.controller->speedKmh(), -5.f) << "backing up";
    t.frames(1);
    EXPECT_GT(meter->shown(), 5);
}

}  // namespace
