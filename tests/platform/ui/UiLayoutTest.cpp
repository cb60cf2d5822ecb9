// Rectangles from anchors and offsets, scroll view content, and draw order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "UiTestScene.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiLayout.h"

namespace hv {
namespace {

TEST(UiLayout, RectanglesFollowAnchorsAndOffsets) {
    struct Case {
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
    EXPECT_EQ(UiLayout::rectOf(*t.scene().find("leaf")), (UiRect{50, 40, 20, 20}));
}

TEST(UiLayout, AnchoredPositionAndSizeDeltaKeepEachOther) {
    RectTransform rt({0.5f, 0.5f}, {100, -20}, {80, 40}, {0, 0});
    EXPECT_EQ(rt.offsetMin(), (Vec2{100, -20}));  // pivot at the top-left corner
    EXPECT_EQ(rt.offsetMax(), (Vec2{180, 20}));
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
        auto& off = hvtest::canvas(s, "off", 9);
        off.getComponent<Canvas>()->setEnabled(false);
        hvtest::element(s, "ghost", off, {0, 0, 10, 10});
        s.createObject("world");  // not under a canvas
    });
    std::vector<std::string> names;
    for (const UiElement& e : UiLayout::drawOrder(t.scene())) names.push_back(e.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"base", "panel", "label", "footer", "top", "popup"}));
}

}  // namespace
}  // namespace hv
