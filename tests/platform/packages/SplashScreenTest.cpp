// The splash screen shows its logo, then opens scene 1.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/packages/SplashScreen.h"

namespace {

TEST(SplashScreenTest, ShowsTheLogoThenLoadsTheMenuOnUnscaledTime) {
    hv::SplashScreen* splash = nullptr;
    hv::GameObject* logo = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        logo = &s.createObject("logo");
        logo->setActive(false);
        splash = &s.createObject("splash").addComponent<hv::SplashScreen>();
        splash->logo = logo;
    });
    t.engine().scenes().registerScene("MainMenu", [](hv::Scene& s) { s.createObject("menu"); });
    hv::Time::setTimeScale(0);  // the splash does not wait for game time
    t.frames(2);
    EXPECT_TRUE(logo->activeSelf());
    EXPECT_EQ(t.scene().name(), "Test");
    t.seconds(1.5f);
    EXPECT_EQ(t.scene().name(), "MainMenu");
    hv::Time::setTimeScale(1);
}

}  // namespace
