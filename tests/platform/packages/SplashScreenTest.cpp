// The splash screen shows its logo, then opens scene 1, sooner when skipped.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "TestEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/packages/SplashScreen.h"

namespace {

// Runs the splash screen in a test engine and watches the scene name to see when it hands over to
// the menu. Each test registers MainMenu after the engine's own scene, which makes it scene 1, and
// then runs frames. One test lets the splash run its full time with game time stopped; the other
// sends one press or key per case through a backend and checks whether that ends it early.
TEST(SplashScreenTest, ShowsTheLogoThenLoadsTheMenuOnUnscaledTime) {
    hv::SplashScreen* splash = nullptr;
    hv::GameObject* logo = nullptr;
    hvtest::TestEngine t([&](hv::Scene& s) {
        logo = &s.createObject("logo");
        // The logo starts hidden, so finding it active later shows that the splash turned it on.
        logo->setActive(false);
        splash = &s.createObject("splash").addComponent<hv::SplashScreen>();
        splash->logo = logo;
    });
    t.engine().scenes().registerScene("MainMenu", [](hv::Scene& s) { s.createObject("menu"); });
    hv::Time::setTimeScale(0);  // the splash does not wait for game time
    t.frames(2);
    EXPECT_TRUE(logo->activeSelf());
    // The menu must not open at once: after two frames the first scene is still there.
    EXPECT_EQ(t.scene().name(), "Test");
    t.seconds(1.5f);
    EXPECT_EQ(t.scene().name(), "MainMenu");
    // The time scale is set on the class and not on this engine, so it is put back for the tests
    // that follow.
    hv::Time::setTimeScale(1);
}

TEST(SplashScreenTest, APressOrAKeySkipsWhatIsLeftOfIt) {
    struct Case {
        const char* why;
        std::function<void(hv::Input&)> press;
        // Whether the input should end the splash. The driving key is the false case, so a splash
        // that skipped on any key would fail.
        bool skips;
    };
    const Case cases[] = {
        {"pointer",
         [](hv::Input& in) {
             in.setPointer({10, 10}, true);
         },
         true},
        {"back key", [](hv::Input& in) { in.tapKey(hv::Key::Back); }, true},
        {"enter", [](hv::Input& in) { in.tapKey(hv::Key::Enter); }, true},
        {"space", [](hv::Input& in) { in.tapKey(hv::Key::Space); }, true},
        {"the gamepad's A", [](hv::Input& in) { in.tapPad(hv::PadButton::A); }, true},
        {"a driving key", [](hv::Input& in) { in.tapKey(hv::Key::Up); }, false},
    };
    for (const Case& c : cases) {
        // Every case gets its own engine and a splash of 5 s. Only a few frames are run, so
        // reaching MainMenu can only come from the input.
        hvtest::TestEngine t(
            [](hv::Scene& s) { s.createObject("splash").addComponent<hv::SplashScreen>().duration = 5; });
        t.engine().scenes().registerScene("MainMenu", [](hv::Scene& s) { s.createObject("menu"); });
        t.frames(1);
        // Key taps hold through the coming frame; a pointer press is an
        // edge its backend delivers within the frame.
        struct Press : hv::EngineBackend {
            std::function<void(hv::Input&)> fn;
            void pollInput(hv::Input& in) override {
                // The function is cleared after its first call, so the press is sent once even
                // though input is polled again in later frames.
                if (fn) fn(in), fn = nullptr;
            }
        };
        auto p = std::make_unique<Press>();
        p->fn = c.press;
        // Ownership of the backend passes to the engine here, so its function has to be set
        // beforehand.
        t.engine().addBackend(std::move(p));
        t.frames(2);
        // Both sides are booleans, so this one check covers inputs that must skip and the one that
        // must not.
        EXPECT_EQ(t.scene().name() == "MainMenu", c.skips) << c.why;
    }
}

}  // namespace
