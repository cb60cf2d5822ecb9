// The graphics setting: read from the store by every scene as it is built,
// switched and kept by the settings panel's button.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/render/RenderSettings.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "play/PrefKeys.h"
#include "scenes/SceneList.h"

namespace {

using Quality = hv::RenderSettings::Quality;

// Asks the current scene each time, so after a load it reports the new scene's setting.
Quality quality(hvtest::TestEngine& t) { return t.scene().system<hv::RenderSettings>().quality(); }

// A load is only pending until it is applied; applying it here switches the scene at once, without
// stepping a frame.
void load(hvtest::TestEngine& t, const char* scene) {
    t.engine().scenes().load(scene);
    t.engine().scenes().applyPendingLoad();
}

TEST(GraphicsSettings, EverySceneStartsWithTheStoredChoice) {
    struct Case {
        const char* why;
        int stored;  // -1: absent
        Quality expected;
    };
    const Case cases[] = {
        {"a first start draws on high", -1, Quality::High},
        {"0 is high", 0, Quality::High},
        {"1 is low", 1, Quality::Low},
        {"a value the game never writes reads as high", 7, Quality::High},
    };
    for (const auto& c : cases) {
        for (const char* scene : {"Splash", "MainMenu", "GamePlay"}) {
            // Each pairing of case and scene gets its own engine, and the value is stored before
            // the load because the scene reads it while being built. A negative value writes
            // nothing, which leaves the key absent.
            hvtest::TestEngine t;
            registerScenes(t.engine().scenes());
            if (c.stored >= 0) hv::Prefs::instance()->SetInt(keys::kGraphics, c.stored);
            load(t, scene);
            EXPECT_EQ(quality(t), c.expected) << c.why << " (" << scene << ")";
        }
    }
}

TEST(GraphicsSettings, TheSettingsButtonSwitchesTheMenuAtOnceAndKeepsTheChoice) {
    hvtest::TestEngine t;
    registerScenes(t.engine().scenes());
    load(t, "MainMenu");
    hv::GameObject* button = t.scene().find("settingPanel/graphics");
    ASSERT_NE(button, nullptr);
    // Holds the button pointer by reference, so once button is looked up again after a load, the
    // same lambda reads the new label.
    auto label = [&button] { return button->getComponentInChildren<hv::Text>()->text(); };
    EXPECT_EQ(label(), "GRAPHICS: HIGH");

    button->getComponent<hv::Button>()->click();
    EXPECT_EQ(quality(t), Quality::Low);
    // The default of -1 tells a missing key from a stored choice, which matters most at the end,
    // where high is stored as 0.
    EXPECT_EQ(hv::Prefs::instance()->GetInt(keys::kGraphics, -1), 1);
    EXPECT_EQ(label(), "GRAPHICS: LOW");

    // The next scene, and the menu built again, keep it.
    load(t, "GamePlay");
    EXPECT_EQ(quality(t), Quality::Low);
    load(t, "MainMenu");
    // The menu was built anew, so the button has to be found again; the earlier pointer belongs to
    // the scene that was left.
    button = t.scene().find("settingPanel/graphics");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(label(), "GRAPHICS: LOW");

    // Switching back proves that the button toggles from the stored low setting and writes high
    // out as 0 instead of leaving the old 1.
    button->getComponent<hv::Button>()->click();
    EXPECT_EQ(quality(t), Quality::High);
    EXPECT_EQ(hv::Prefs::instance()->GetInt(keys::kGraphics, -1), 0);
}

}  // namespace
