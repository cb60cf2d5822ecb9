// The frame-time readout.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "camera/FPSDisplay.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/ImmediateLabel.h"

namespace {

// Checks the frame-time label in two parts: the static formatter alone, with fixed times, and then
// the running component, whose smoothed time must settle on the real frame time and reach the
// label it shares an object with.
TEST(GameplayFpsDisplay, ReadoutFormatsMillisecondsAndRate) {
    struct Case {
        float dt;
        const char* text;
    } cases[] = {
        {1.f / 60, "16.7 ms (60 fps)"},
        {1.f / 30, "33.3 ms (30 fps)"},
        {0.1f, "100.0 ms (10 fps)"},
        {0.f, "0.0 ms (0 fps)"},  // nothing measured yet
    };
    for (auto& c : cases) EXPECT_EQ(FPSDisplay::readout(c.dt), c.text) << c.dt;
}

TEST(GameplayFpsDisplay, SettlesOnSixtyAtASteadyRateAlsoWhilePaused) {
    FPSDisplay* fps = nullptr;
    hv::ImmediateLabel* label = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        auto& o = s.createObject("fps");
        fps = &o.addComponent<FPSDisplay>();
    });
    label = fps->gameObject().getComponent<hv::ImmediateLabel>();
    ASSERT_NE(label, nullptr);
    t.frames(1);
    EXPECT_NEAR(fps->deltaTime, 0.1f / 60, 1e-7) << "first step: 0 + (dt - 0) x 0.1";
    // The smoothing has to work from unscaled time, because with the scale at 0 game time stands
    // still for these 199 frames. The scale is global and is set back to 1 for whatever runs next.
    hv::Time::setTimeScale(0);
    t.frames(199);
    hv::Time::setTimeScale(1);
    // dt (1 - 0.9^200): indistinguishable from dt.
    EXPECT_NEAR(fps->deltaTime, 1.f / 60, 1e-6);
    EXPECT_EQ(label->text(), "16.7 ms (60 fps)");
    hv::UiRect r = label->rect();
    EXPECT_EQ(r.width, 1280);
    // The exact value is 14.4; the expected height has lost the fraction.
    EXPECT_EQ(r.height, 14);  // 720 x 2 / 100
    EXPECT_EQ(label->fontSize(), 28);
    EXPECT_EQ(label->color(), (hv::Color{0, 0, 0.5f, 1}));
}

}  // namespace
