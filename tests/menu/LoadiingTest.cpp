// The loading panel: dots one every 0.3 s, then after 1 s and a frame the
// background load of scene 2, which replaces the menu when it completes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestEngine.h"
#include "menu/Loadiing.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"

namespace {

struct LoadingPanel {
    explicit LoadingPanel(int dotCount) : count(dotCount) {
        auto& scenes = t.engine().scenes();
        scenes.registerScene("MainMenu", [](hv::Scene& s) { s.createObject("menu"); });
        scenes.registerScene("GamePlay", [](hv::Scene& s) { s.createObject("GamePlay"); });
    }
    int count;
    std::vector<hv::GameObject*> dots;
    hv::GameObject* panel = nullptr;
    Loadiing* loader = nullptr;
    hvtest::TestEngine t{[this](hv::Scene& s) {
        panel = &s.createObject("loading");
        loader = &panel->addComponent<Loadiing>();
        for (int k = 0; k < count; ++k) {
            auto& d = s.createObject("dots[" + std::to_string(k) + "]", panel);
            d.setActive(false);
            dots.push_back(&d);
            loader->dots.push_back(&d);
        }
        panel->setActive(false);
    }};
    int shownDots() const {
        int n = 0;
        for (auto* d : dots) n += d->activeSelf();
        return n;
    }
    // Frames from the panel's showing until the load has started.
    int framesUntilLoad() {
        panel->setActive(true);
        for (int f = 1; f < 600; ++f) {
            t.frames(1);
            if (loader->loadOperation()) return f;
        }
        return -1;
    }
};

int framesFor(float seconds) { return int(std::ceil(seconds * 60 - 1e-3)); }

TEST(Loadiing, RevealsTheDotsOneEveryThreeTenthsOfASecond) {
    LoadingPanel p(3);
    p.panel->setActive(true);
    p.t.frames(1);  // the panel's first frame
    EXPECT_EQ(p.shownDots(), 0);
    p.t.seconds(0.31f);
    EXPECT_EQ(p.shownDots(), 1);
    p.t.seconds(0.3f);
    EXPECT_EQ(p.shownDots(), 2);
    p.t.seconds(0.3f);
    EXPECT_EQ(p.shownDots(), 3);
    EXPECT_FALSE(p.loader->loadOperation());
}

TEST(Loadiing, StartsTheLoadDotsTimesThreeTenthsPlusOneSecondAndAFrameAfterShowing) {
    struct Case {
        const char* why;
        int dots;
    };
    for (const Case& c : {Case{"three dots: 1.9 s and a frame", 3}, Case{"no dots: 1 s and a frame", 0}}) {
        SCOPED_TRACE(c.why);
        LoadingPanel p(c.dots);
        int frames = p.framesUntilLoad();
        // The first frame comes one frame after the showing, the load one
        // frame after the waits.
        int expected = 1 + framesFor(c.dots * 0.3f + 1.f) + 1;
        EXPECT_NEAR(frames, expected, 1);
    }
}

TEST(Loadiing, TheBackgroundLoadReplacesTheSceneWithGamePlay) {
    LoadingPanel p(3);
    ASSERT_GT(p.framesUntilLoad(), 0);
    EXPECT_LT(p.loader->loadOperation()->progress(), 1.f);
    auto op = p.loader->loadOperation();
    for (int f = 0; f < 10 && p.t.scene().name() != "GamePlay"; ++f) p.t.frames(1);
    EXPECT_EQ(p.t.scene().name(), "GamePlay");
    EXPECT_TRUE(op->isDone());
}

}  // namespace
