// Rectangles from anchors and offsets, scroll view content, and draw order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "UiTestScene.h"
#include "platform/core/SceneManager.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiLayout.h"

namespace hv {
namespace {

TEST(UiLayout, RectanglesFollowAnchorsAndOffsets) {
    struct Case {
        // An edge is the parent's near edge plus the anchor times the parent's size plus the
        // offset, with y growing downwards. In the second case left is 100 + 0 + 10 = 110 and
        // right 100 + 400 - 30 = 470, so the width is 360; top is 50 + 20 = 70 and bottom 50 + 200
        // - 40 = 210, so the height is 140.
        Vec2 anchorMin, anchorMax, offsetMin, offsetMax;
        UiRect expected;  // inside a parent at (100, 50) of 400 x 200
        const char* why;
    };
    const Case cases[] = {
        {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {100, 50, 400, 200}, "stretched fills the parent"},
        {{0, 0}, {1, 1}, {10, 20}, {-30, -40}, {110, 70, 360, 140}, "stretched with margins"},
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}, {250, 125, 100, 50}, "centred, fixed size"},
        {{1, 1}, {1, 1}, {-80, -30}, {0, 0}, {420, 220, 80, 30}, "pinned to the bottom-right corner"},
        {{0, 0}, {1, 0}, {0, 0}, {0, 40}, {100, 50, 400, 40}, "a bar across the top"},
        {{0, 0.5f}, {0.5f, 1}, {5, 0}, {0, 0}, {105, 150, 195, 100}, "lower-left quarter, inset"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        hvtest::TestEngine t([&](Scene& s) {
            auto& root = hvtest::canvas(s, "ui");
            auto& parent = hvtest::element(s, "parent", root, {100, 50, 400, 200});
            auto& rt = s.createObject("child", &parent).addComponent<RectTransform>();
            rt.setAnchors(c.anchorMin, c.anchorMax);
            rt.setOffsets(c.offsetMin, c.offsetMax);
        });
        EXPECT_EQ(UiLayout::rectOf(*t.scene().find("child")), c.expected);
    }
}

TEST(UiLayout, RootCanvasCoversTheReferenceCanvasAndPlainObjectsTakeTheirParentsRect) {
    hvtest::TestEngine t([](Scene& s) {
        auto& root = hvtest::canvas(s, "ui");
        root.addComponent<RectTransform>().setOffsets({10, 10}, {-10, -10});  // ignored at the root
        auto& box = hvtest::element(s, "box", root, {40, 30, 200, 100});
        auto& group = s.createObject("group", &box);  // no RectTransform
        hvtest::element(s, "leaf", group, {10, 10, 20, 20});
    });
    EXPECT_EQ(UiLayout::rectOf(*t.scene().find("ui")), (UiRect{0, 0, 1280, 720}));
    EXPECT_EQ(UiLayout::rectOf(*t.scene().find("group")), (UiRect{40, 30, 200, 100}));
    // "leaf" counts from the group's rectangle, which is the box's: 40 + 10 and 30 + 10. An object
    // without a RectTransform thus passes its parent's origin on to its children.
    EXPECT_EQ(UiLayout::rectOf(*t.scene().find("leaf")), (UiRect{50, 40, 20, 20}));
}

TEST(UiLayout, TheCanvasScalesUniformlyAndGrowsAlongTheLongerSide) {
    struct Case {
        Vec2 display;
        Vec2 canvas;
        const char* why;
    };
    // The scale is the smaller of width / 1280 and height / 720, so neither side of the canvas
    // falls below the reference. For 1024 x 768 that is the smaller of 0.8 and 1.067: 1024 / 0.8 =
    // 1280 and 768 / 0.8 = 960.
    const Case cases[] = {
        {{1280, 720}, {1280, 720}, "the reference"},
        {{1920, 1080}, {1280, 720}, "16:9 at 1.5"},
        {{1280, 800}, {1280, 800}, "16:10: taller"},
        {{1024, 768}, {1280, 960}, "4:3: taller, at 0.8"},
        {{2560, 1080}, {2560 / 1.5f, 720}, "21:9: wider"},
        {{1280, 400}, {2304, 720}, "a letterbox: much wider"},
        {{0, 0}, {1280, 720}, "no display yet"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        Vec2 got = UiLayout::canvasSizeFor(c.display);
        EXPECT_NEAR(got.x, c.canvas.x, 0.01f);
        EXPECT_NEAR(got.y, c.canvas.y, 0.01f);
        // A display of 0 by 0 gets the reference size as a fallback, so the round trip through the
        // scale is checked for real displays alone.
        if (c.display.x > 0) {
            float k = UiLayout::canvasScale(c.display);
            EXPECT_NEAR(got.x * k, c.display.x, 0.01f);
            EXPECT_NEAR(got.y * k, c.display.y, 0.01f) << "both sides by the same scale";
            Vec2 back = UiLayout::toCanvas({c.display.x, c.display.y}, c.display);
            EXPECT_NEAR(back.x, got.x, 0.01f);
        }
    }
    // An element pinned to the bottom-right corner stays in that corner.
    hvtest::TestEngine t([](Scene& s) {
        auto& ui = hvtest::canvas(s, "ui");
        auto& o = s.createObject("corner", &ui);
        // The centre lies 50 left of the corner and 20 above it, half the size of 100 x 40, so the
        // right and bottom edges lie on the canvas's own.
        o.addComponent<RectTransform>(Vec2{1, 1}, Vec2{-50, -20}, Vec2{100, 40});
    });
    // Makes the canvas 1280 x 960 after the scene was built. The rectangle below follows without a
    // frame, since it is worked out when asked for.
    Screen::setSize(1024, 768);
    EXPECT_EQ(UiLayout::rectOf(*t.scene().find("corner")), (UiRect{1280 - 100, 960 - 40, 100, 40}));
}

TEST(UiLayout, AnchoredPositionAndSizeDeltaKeepEachOther) {
    // The arguments are anchor, position of the pivot, size and pivot. The near offset is the
    // position minus pivot times size, and the far one adds the size to that: 100 + 80 = 180 and
    // -20 + 40 = 20.
    RectTransform rt({0.5f, 0.5f}, {100, -20}, {80, 40}, {0, 0});
    EXPECT_EQ(rt.offsetMin(), (Vec2{100, -20}));  // pivot at the top-left corner
    EXPECT_EQ(rt.offsetMax(), (Vec2{180, 20}));
    // Moving the pivot leaves the rectangle where it is and changes the position instead: 100 +
    // 0.5 * 80 = 140 and -20 + 0.5 * 40 = 0.
    rt.setPivot({0.5f, 0.5f});
    EXPECT_EQ(rt.anchoredPosition(), (Vec2{140, 0}));
    rt.setSizeDelta({40, 10});  // shrinks about the pivot
    EXPECT_EQ(rt.anchoredPosition(), (Vec2{140, 0}));
    EXPECT_EQ(rt.offsetMin(), (Vec2{120, -5}));
    rt.setAnchoredPosition({0, 0});
    EXPECT_EQ(rt.sizeDelta(), (Vec2{40, 10}));
    EXPECT_EQ(rt.offsetMax(), (Vec2{20, 5}));
}

TEST(UiLayout, ScrollViewContentMovesWithTheViewPosition) {
    ScrollRect* view = nullptr;
    hvtest::TestEngine t([&](Scene& s) {
        auto& root = hvtest::canvas(s, "ui");
        auto& viewport = hvtest::element(s, "viewport", root, {100, 100, 300, 400});
        auto& content = hvtest::element(s, "content", viewport, {0, 0, 300, 1000});
        hvtest::element(s, "row", content, {0, 900, 300, 100});
        view = &viewport.addComponent<ScrollRect>(&content);
    });
    auto rowRect = [&] { return UiLayout::rectOf(*t.scene().find("row")); };
    EXPECT_EQ(rowRect(), (UiRect{100, 1000, 300, 100}));  // at the top, the last row is far below
    // 1 is the top and 0 the bottom. The content is 1000 high in a view of 400, so 0 moves it up
    // by the full 600: the row goes from 1000 to 400 and ends at 500, level with the view's lower
    // edge.
    view->setVerticalNormalizedPosition(0);
    EXPECT_EQ(rowRect(), (UiRect{100, 400, 300, 100}));  // scrolled to the bottom: in view
    EXPECT_EQ(UiLayout::rectOf(*t.scene().find("content")), (UiRect{100, -500, 300, 1000}));
}

TEST(UiLayout, DrawOrderIsCanvasSortOrderThenDepthFirstSceneOrder) {
    hvtest::TestEngine t([](Scene& s) {
        auto& top = hvtest::canvas(s, "top", 5);
        hvtest::element(s, "popup", top, {0, 0, 10, 10});
        auto& base = hvtest::canvas(s, "base", 0);
        auto& panel = hvtest::element(s, "panel", base, {0, 0, 10, 10});
        hvtest::element(s, "label", panel, {0, 0, 10, 10});
        hvtest::element(s, "hidden", base, {0, 0, 10, 10}).setActive(false);
        hvtest::element(s, "footer", base, {0, 0, 10, 10});
        // Has the highest sort order, so if a disabled canvas were still laid out, it and "ghost"
        // would show up at the end of the list.
        auto& off = hvtest::canvas(s, "off", 9);
        off.getComponent<Canvas>()->setEnabled(false);
        hvtest::element(s, "ghost", off, {0, 0, 10, 10});
        s.createObject("world");  // not under a canvas
    });
    std::vector<std::string> names;
    for (const UiElement& e : UiLayout::drawOrder(t.scene())) names.push_back(e.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"base", "panel", "label", "footer", "top", "popup"}));
}

// The canvases laid out follow the scene as it changes: switched on and off
// in any order, made and destroyed while running, carried into the next
// scene by a load.
TEST(UiLayout, DrawOrderFollowsCanvasesAsTheyComeAndGo) {
    hvtest::TestEngine t([](Scene& s) {
        hvtest::canvas(s, "first");
        hvtest::canvas(s, "second");
        auto& kept = hvtest::canvas(s, "kept", 3);
        kept.dontDestroyOnLoad();
    });
    auto names = [&] {
        std::vector<std::string> out;
        for (const UiElement& e : UiLayout::drawOrder(t.scene()))
            if (e.object->getComponent<Canvas>()) out.push_back(e.object->name());
        return out;
    };
    // Taken before the load further down. names() asks t.scene() on each call instead, so after
    // the load it lists the scene that is then current.
    Scene& s = t.scene();
    EXPECT_EQ(names(), (std::vector<std::string>{"first", "second", "kept"}));
    // Switched back on in the other order, they still keep the scene's order.
    s.find("second")->setActive(false);
    // One canvas goes off by its object and the other by its component, so both ways are covered.
    // They come back as "second", then "first"; a list that merely appended would show them
    // swapped.
    s.find("first")->getComponent<Canvas>()->setEnabled(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"kept"}));
    s.find("second")->setActive(true);
    s.find("first")->getComponent<Canvas>()->setEnabled(true);
    EXPECT_EQ(names(), (std::vector<std::string>{"first", "second", "kept"}));
    // Made while running, then destroyed.
    hvtest::canvas(s, "late", 1);
    EXPECT_EQ(names(), (std::vector<std::string>{"first", "second", "late", "kept"}));
    s.destroy(s.find("late"));
    s.destroy(s.find("first"));
    t.frames(1);
    EXPECT_EQ(names(), (std::vector<std::string>{"second", "kept"}));
    // A survivor is laid out in the next scene, beside that scene's own.
    t.engine().scenes().registerScene("Next", [](Scene& next) { hvtest::canvas(next, "fresh"); });
    // ASSERT and not EXPECT, since the checks after it mean nothing if the load failed.
    ASSERT_TRUE(t.engine().scenes().load("Next"));
    t.frames(1);
    ASSERT_EQ(t.scene().name(), "Next");
    EXPECT_EQ(names(), (std::vector<std::string>{"fresh", "kept"}));
}

TEST(Screen, DisplaySettingsAreKeptInTheStoreAndOnlyKnownRatesAreTaken) {
    hvtest::TestEngine t;
    EXPECT_FALSE(Screen::fullscreen());
    EXPECT_EQ(Screen::frameRate(), 60) << "the default";
    Screen::setFullscreen(true);
    EXPECT_EQ(t.engine().prefs().GetInt(Screen::kFullscreenKey), 1);
    Screen::setFrameRate(144);
    EXPECT_EQ(t.engine().prefs().GetInt(Screen::kFrameRateKey), 144);
    Screen::setFrameRate(75);
    EXPECT_EQ(Screen::frameRate(), 144) << "75 is refused";
    EXPECT_NE(t.logText().find("refused 75"), std::string::npos);
    // The choices form a ring in which 0 stands for no limit, so 144 steps to 0 and 0 to 60, and
    // the call returns the new rate.
    EXPECT_EQ(Screen::cycleFrameRate(), 0) << "after 144: no limit";
    EXPECT_EQ(Screen::cycleFrameRate(), 60) << "and round again";
    // Written straight to the store, past the check in setFrameRate(), so this shows that
    // frameRate() checks what it reads as well.
    t.engine().prefs().SetInt(Screen::kFrameRateKey, 33);
    EXPECT_EQ(Screen::frameRate(), 60) << "a stored value that is not a choice reads as the default";
}

}  // namespace
}  // namespace hv
