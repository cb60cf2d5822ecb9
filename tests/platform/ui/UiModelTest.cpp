// The user-interface models on their own: clamped values, toggle and button
// handlers, scroll bars and scroll views.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/OverlayTexture.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiRect.h"

namespace hv {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct ClampCase {
    float written;
    float expected;  // from a start of 0.5
    const char* why;
};
const ClampCase kClampCases[] = {
    {0.25f, 0.25f, "inside the range is kept"},
    {0.f, 0.f, "the lower end is exact"},
    {1.f, 1.f, "the upper end is exact"},
    {-0.3f, 0.f, "a gauge run below empty reads exactly 0"},
    {1.004f, 1.f, "a refill that overshoots reads exactly 1"},
    {std::numeric_limits<float>::infinity(), 1.f, "infinity clamps"},
    {kNaN, 0.5f, "a non-number leaves the value"},
};

TEST(UiClamping, FillAmountsAndOpacitiesStayWithinZeroAndOne) {
    for (const auto& c : kClampCases) {
        SCOPED_TRACE(c.why);
        Image image;
        image.setFillAmount(0.5f);
        image.setFillAmount(c.written);
        EXPECT_EQ(image.fillAmount(), c.expected);

        CanvasGroup group(0.5f);
        group.setAlpha(c.written);
        EXPECT_EQ(group.alpha(), c.expected);

        Image tinted(Color{1, 1, 1, 0.5f});
        tinted.setAlpha(c.written);
        EXPECT_EQ(tinted.color().a, c.expected);

        OverlayTexture overlay(Color{0, 0, 0, 0.5f});
        overlay.setColor({0, 0, 0, c.written});
        EXPECT_EQ(overlay.alpha(), c.expected);

        ScrollRect view;
        view.setVerticalNormalizedPosition(0.5f);
        view.setVerticalNormalizedPosition(c.written);
        EXPECT_EQ(view.verticalNormalizedPosition(), c.expected);

        Scrollbar bar;
        bar.setValueWithoutNotify(0.5f);
        bar.setValue(c.written);
        EXPECT_EQ(bar.value(), c.expected);
    }
}

TEST(UiClamping, AFillAccumulatedPastTheEndLandsExactlyOnTheEnd) {
    // A gauge refilled by small per-frame steps must reach exactly 1 so that
    // an equality test on the full tank holds.
    Image gauge;
    gauge.setFillAmount(0.9f);
    for (int i = 0; i < 100 && gauge.fillAmount() != 1.f; ++i)
        gauge.setFillAmount(gauge.fillAmount() + 0.2f / 60.f);
    EXPECT_EQ(gauge.fillAmount(), 1.f);
}

TEST(Toggle, HandlersRunOnlyOnChangeWithTheNewState) {
    Toggle t(false);
    std::vector<bool> seen;
    t.addListener([&](bool on) { seen.push_back(on); });

    t.setIsOn(false);  // no change
    t.setIsOn(true);
    t.setIsOn(true);  // no change
    t.setIsOnWithoutNotify(false);
    t.setIsOn(false);    // already off: silent
    t.onPointerClick();  // a click flips and notifies
    EXPECT_EQ(seen, (std::vector<bool>{true, true}));
    EXPECT_TRUE(t.isOn());
}

TEST(Toggle, AHandlerSwitchingAnotherToggleOffNotifiesThatToggle) {
    // Three exclusive toggles whose handlers switch the others off, as the
    // control-scheme settings do.
    Toggle a(true), b(false), c(false);
    std::vector<std::string> log;
    auto wire = [&](Toggle& self, const char* name, Toggle& o1, Toggle& o2) {
        self.addListener([&, name](bool on) {
            log.push_back(std::string(name) + (on ? "+" : "-"));
            if (on) {
                o1.setIsOn(false);
                o2.setIsOn(false);
            }
        });
    };
    wire(a, "a", b, c);
    wire(b, "b", a, c);
    wire(c, "c", a, b);
    c.setIsOn(true);
    EXPECT_EQ(log, (std::vector<std::string>{"c+", "a-"}));
    EXPECT_FALSE(a.isOn());
    EXPECT_FALSE(b.isOn());
    EXPECT_TRUE(c.isOn());
}

TEST(Button, ClickRunsListenersInOrderOverTheListAsItWas) {
    Button b;
    std::vector<int> order;
    b.addListener([&] { order.push_back(1); });
    b.addListener([&] {
        order.push_back(2);
        b.addListener([&] { order.push_back(3); });  // runs from the next click on
    });
    b.addListener({});  // an empty listener is not kept
    b.click();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    order.clear();
    b.click();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(b.clickCount(), 2);
}

TEST(Scrollbar, DraggingPutsTheHandleUnderThePointer) {
    struct Case {
        Scrollbar::Direction dir;
        Vec2 point;
        float expected;
        const char* why;
    };
    // A 200 x 20 horizontal track at (100, 50) and a 20 x 200 vertical one
    // at (100, 50), each with a handle of a quarter of the track.
    const Case cases[] = {
        {Scrollbar::Direction::LeftToRight, {200, 60}, 0.5f, "the middle of the track"},
        {Scrollbar::Direction::LeftToRight, {125, 60}, 0.f, "handle centre at its leftmost"},
        {Scrollbar::Direction::LeftToRight, {275, 60}, 1.f, "handle centre at its rightmost"},
        {Scrollbar::Direction::LeftToRight, {40, 60}, 0.f, "left of the track clamps"},
        {Scrollbar::Direction::BottomToTop, {110, 225}, 0.f, "vertical bars count from the bottom"},
        {Scrollbar::Direction::BottomToTop, {110, 75}, 1.f, "and reach 1 at the top"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Scrollbar bar(c.dir);
        bar.setSize(0.25f);
        bar.setValueWithoutNotify(0.3f);
        UiRect track =
            c.dir == Scrollbar::Direction::LeftToRight ? UiRect{100, 50, 200, 20} : UiRect{100, 50, 20, 200};
        EXPECT_TRUE(bar.onPointerDrag(c.point, track));
        EXPECT_NEAR(bar.value(), c.expected, 1e-5f);
    }
}

TEST(Scrollbar, ValueHandlersRunOnChangeOnly) {
    Scrollbar bar;
    std::vector<float> seen;
    bar.addListener([&](float v) { seen.push_back(v); });
    bar.setValue(0.f);  // already 0
    bar.setValue(2.f);
    bar.setValue(1.f);  // clamped 2 was already 1
    bar.setValueWithoutNotify(0.4f);
    EXPECT_EQ(seen, (std::vector<float>{1.f}));
}

TEST(ScrollRect, ContentSlidesByTheNormalisedPositionAndDragFollowsThePointer) {
    ScrollRect view;
    const Vec2 content{300, 1000}, viewport{300, 400};  // 600 px do not fit
    view.setVerticalNormalizedPosition(1);
    EXPECT_EQ(view.contentShift(content, viewport), (Vec2{0, 0}));
    view.setVerticalNormalizedPosition(0);
    EXPECT_EQ(view.contentShift(content, viewport), (Vec2{0, -600}));
    view.setVerticalNormalizedPosition(0.25f);
    EXPECT_EQ(view.contentShift(content, viewport), (Vec2{0, -450}));

    // Pulling up by 60 px moves a tenth of the overflow further down the list.
    view.dragBy({0, -60}, content, viewport);
    EXPECT_NEAR(view.verticalNormalizedPosition(), 0.15f, 1e-6f);
    view.dragBy({0, -1000}, content, viewport);
    EXPECT_EQ(view.verticalNormalizedPosition(), 0.f);
    // Content that fits never moves.
    view.dragBy({0, 50}, {300, 100}, viewport);
    EXPECT_EQ(view.verticalNormalizedPosition(), 0.f);
    EXPECT_EQ(view.contentShift({300, 100}, viewport), (Vec2{0, 0}));
}

}  // namespace
}  // namespace hv
