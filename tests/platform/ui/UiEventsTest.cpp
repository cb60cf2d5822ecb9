// Click routing: which element the pointer meets, and the event system that
// turns pointer presses and releases from hv::Input into clicks and drags.
#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "TestEngine.h"
#include "UiTestScene.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEvents.h"

namespace hv {
namespace {

// Two buttons overlapping at (150, 150); "front" comes later, so it is on top.
void twoButtons(Scene& s) {
    auto& ui = hvtest::canvas(s, "ui");
    // The overlap runs from 120 to 200 on either axis; (110, 110) is in "back" alone and (210,
    // 210) in "front" alone.
    hvtest::element(s, "back", ui, {100, 100, 100, 100}).addComponent<Button>();
    hvtest::element(s, "front", ui, {120, 120, 100, 100}).addComponent<Button>();
}

const Vec2 kOverlap{150, 150};

std::string hitName(hvtest::TestEngine& t, Vec2 p) {
    Selectable* s = UiEvents::hitTest(t.scene(), p);
    return s ? s->gameObject().name() : "none";
}

TEST(UiEvents, AClickGoesToTheTopmostClickableButton) {
    struct Case {
        const char* why;
        void (*change)(Scene&);
        const char* expected;
    };
    const Case cases[] = {
        {"the later sibling is on top", [](Scene&) {}, "front"},
        {"an inactive button is skipped", [](Scene& s) { s.find("front")->setActive(false); }, "back"},
        {"a button that is not interactable lets the click through",
         [](Scene& s) { s.find("front")->getComponent<Button>()->setInteractable(false); }, "back"},
        {"a disabled button component is skipped",
         [](Scene& s) { s.find("front")->getComponent<Button>()->setEnabled(false); }, "back"},
        {"a group that is not interactable shuts its buttons off",
         [](Scene& s) { s.find("front")->addComponent<CanvasGroup>().setInteractable(false); }, "back"},
        {"a group at alpha 0 shuts its buttons off",
         [](Scene& s) { s.find("front")->addComponent<CanvasGroup>(0.f); }, "back"},
        {"a group not blocking raycasts lets the pointer through",
         [](Scene& s) { s.find("front")->addComponent<CanvasGroup>().setBlocksRaycasts(false); }, "back"},
        {"a faint but visible group still takes clicks",
         [](Scene& s) { s.find("front")->addComponent<CanvasGroup>(0.05f); }, "front"},
        {"a group above the canvas applies to it",
         [](Scene& s) {
             // The group sits on a parent of the canvas itself, so it shuts off both buttons, and
             // "back" does not take over as in the cases above.
             auto& holder = s.createObject("holder");
             holder.addComponent<CanvasGroup>().setInteractable(false);
             s.find("ui")->setParent(&holder);
         },
         "none"},
        {"both shut off: nothing",
         [](Scene& s) {
             s.find("front")->setActive(false);
             s.find("back")->getComponent<Button>()->setInteractable(false);
         },
         "none"},
        {"a disabled canvas takes no clicks",
         [](Scene& s) { s.find("ui")->getComponent<Canvas>()->setEnabled(false); }, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        // Each case gets a new engine, so one change cannot leak into the next. The change is
        // applied while the scene is being built, once the two buttons exist.
        hvtest::TestEngine t([&](Scene& s) {
            twoButtons(s);
            c.change(s);
        });
        EXPECT_EQ(hitName(t, kOverlap), c.expected);
    }
}

TEST(UiEvents, OnlyThePointIsTestedAndEdgesDoNotOverlap) {
    hvtest::TestEngine t(twoButtons);
    EXPECT_EQ(hitName(t, {110, 110}), "back");   // only the back one is there
    EXPECT_EQ(hitName(t, {210, 210}), "front");  // only the front one
    EXPECT_EQ(hitName(t, {50, 50}), "none");
    // At y 110 the front button, which starts at 120, is out of the way. The back one covers x
    // from 100 up to but not including 200, so two neighbours sharing that edge do not both claim
    // it.
    EXPECT_EQ(hitName(t, {200, 110}), "none");  // the back button's right edge is outside it
}

TEST(UiEvents, HigherSortOrderCanvasIsOnTopWhateverTheSceneOrder) {
    hvtest::TestEngine t([](Scene& s) {
        // Built first, so scene order alone would put it under "hud"; sort order 10 against 0
        // lifts it above. At -1 it drops below, with no frame in between.
        auto& popup = hvtest::canvas(s, "popup", 10);
        hvtest::element(s, "close", popup, {0, 0, 400, 400}).addComponent<Button>();
        auto& hud = hvtest::canvas(s, "hud", 0);
        hvtest::element(s, "pause", hud, {0, 0, 400, 400}).addComponent<Button>();
    });
    EXPECT_EQ(hitName(t, {10, 10}), "close");
    t.scene().find("popup")->getComponent<Canvas>()->setSortOrder(-1);
    EXPECT_EQ(hitName(t, {10, 10}), "pause");
}

TEST(UiEvents, RaycastGraphicsBlockUnlessTheyBelongToAButton) {
    hvtest::TestEngine t([](Scene& s) {
        auto& ui = hvtest::canvas(s, "ui");
        // On the canvas "play" covers x 0 to 200, its icon 50 to 350 and the modal 100 to 500. The
        // modal is a sibling of "play" and not its child, so a hit on it ends with nothing instead
        // of going to the button.
        auto& play = hvtest::element(s, "play", ui, {0, 0, 200, 200});
        play.addComponent<Button>();
        // The button's own label and icon catch the pointer for the button.
        hvtest::element(s, "icon", play, {50, 50, 300, 50}).addComponent<Image>().setRaycastTarget(true);
        // A modal background over the right half.
        auto& modal = hvtest::element(s, "modal", ui, {100, 0, 400, 400});
        modal.addComponent<Image>(Color{0, 0, 0, 0.5f}).setRaycastTarget(true);
        // Decoration that is not a raycast target never blocks.
        hvtest::element(s, "sparkle", ui, {0, 0, 50, 50}).addComponent<Image>();
    });
    EXPECT_EQ(hitName(t, {20, 20}), "play");   // under the sparkle
    EXPECT_EQ(hitName(t, {150, 20}), "none");  // the modal swallows the click
    // The modal also covers (300, 60) and comes later than the icon, so it has to go before the
    // icon can be tested.
    t.scene().find("modal")->setActive(false);
    EXPECT_EQ(hitName(t, {300, 60}), "play");  // the icon reaches past the button's rect
}

TEST(UiEvents, ClickingTogglesFlipsThemAndIsClickableTellsWhy) {
    hvtest::TestEngine t([](Scene& s) {
        auto& ui = hvtest::canvas(s, "ui");
        hvtest::element(s, "sound", ui, {0, 0, 50, 50}).addComponent<Toggle>(true);
        // "buy" sits at the group's origin and covers 100 to 150 across the canvas, so the click
        // at (110, 10) fails because of the group and not because it misses the button.
        auto& grouped = hvtest::element(s, "grouped", ui, {100, 0, 50, 50});
        grouped.addComponent<CanvasGroup>().setInteractable(false);
        hvtest::element(s, "buy", grouped, {0, 0, 50, 50}).addComponent<Button>();
        s.createObject("loose").addComponent<Button>();  // under no canvas
    });
    auto* sound = t.scene().find("sound")->getComponent<Toggle>();
    // Asks for a Button in particular, so it gives null over a toggle although click() works
    // there.
    EXPECT_EQ(UiEvents::hitTestButton(t.scene(), {10, 10}), nullptr);  // a toggle is there
    EXPECT_TRUE(UiEvents::click(t.scene(), {10, 10}));
    EXPECT_FALSE(sound->isOn());
    EXPECT_FALSE(UiEvents::click(t.scene(), {110, 10}));

    EXPECT_TRUE(UiEvents::isClickable(*sound));
    EXPECT_FALSE(UiEvents::isClickable(*t.scene().find("buy")->getComponent<Button>()));
    EXPECT_FALSE(UiEvents::isClickable(*t.scene().find("loose")->getComponent<Button>()));
}

// Plays a list of pointer states, one per frame, as a windowed backend
// would deliver them.
class PointerScript : public EngineBackend {
public:
    struct Step {
        Vec2 at;
        bool held;
        bool tapInOneFrame = false;  // down and up within the frame
    };
    std::deque<Step> steps;
    void pollInput(Input& in) override {
        // With the script used up the input is left alone, so the pointer keeps its last position
        // and button state. A press can thus last from one play() call into the next.
        if (steps.empty()) return;
        Step s = steps.front();
        steps.pop_front();
        // Both calls fall into one poll and leave the pointer up, so a reader of the final state
        // alone would miss the press. The step's held value is ignored here.
        if (s.tapInOneFrame) {
            in.setPointer(s.at, true);
            in.setPointer(s.at, false);
        } else {
            in.setPointer(s.at, s.held);
        }
    }
};

class EventSystemTest : public ::testing::Test {
protected:
    // Comes first in a test, since t and pointer are null until then. The optional more runs after
    // the two buttons exist, so a canvas it adds comes later in the scene.
    void build(std::function<void(Scene&)> more = {}) {
        t = std::make_unique<hvtest::TestEngine>([more](Scene& s) {
            s.createObject("events").addComponent<EventSystem>();
            twoButtons(s);
            if (more) more(s);
        });
        // The raw pointer is taken before the move hands the backend to the engine. From then on
        // the engine owns it, and pointer is valid as long as t holds that engine.
        auto p = std::make_unique<PointerScript>();
        pointer = p.get();
        t->engine().addBackend(std::move(p));
        t->scene().find("front")->getComponent<Button>()->addListener([this] { ++frontClicks; });
        t->scene().find("back")->getComponent<Button>()->addListener([this] { ++backClicks; });
    }
    // One step is used per frame. The extra frame runs with the script empty, so the last step has
    // been handled in full when the test checks.
    void play(std::initializer_list<PointerScript::Step> steps) {
        pointer->steps.insert(pointer->steps.end(), steps);
        t->frames(int(steps.size()) + 1);
    }
    std::unique_ptr<hvtest::TestEngine> t;
    PointerScript* pointer = nullptr;
    int frontClicks = 0, backClicks = 0;
};

TEST_F(EventSystemTest, PressAndReleaseOverTheSameButtonClicksIt) {
    build();
    play({{kOverlap, true}, {kOverlap, true}, {kOverlap, false}});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);
    play({{kOverlap, false, true}});  // a tap within one frame counts too
    EXPECT_EQ(frontClicks, 2);
}

TEST_F(EventSystemTest, ReleasingElsewhereCancelsTheClick) {
    build();
    // A click needs press and release on the same button: here "front" gets the press and "back"
    // the release, so neither counts.
    play({{kOverlap, true}, {{110, 110}, true}, {{110, 110}, false}});  // slid onto the back button
    play({{kOverlap, true}, {{600, 600}, false}});
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 0);
}

TEST_F(EventSystemTest, ClicksWorkWhileGameTimeIsStopped) {
    build();
    Time::setTimeScale(0);
    play({{kOverlap, true}, {kOverlap, false}});
    // The scale is set by a static call and not on this fixture's engine, so the test puts it back
    // itself.
    Time::setTimeScale(1);
    EXPECT_EQ(frontClicks, 1);
}

TEST_F(EventSystemTest, AButtonHiddenBetweenPressAndReleaseIsNotClicked) {
    build();
    // Ends with the button still down. The release comes in the second play(), when "back" is what
    // lies under the pointer.
    play({{kOverlap, true}});
    t->scene().find("front")->setActive(false);
    play({{kOverlap, false}});
    EXPECT_EQ(frontClicks, 0);
    EXPECT_EQ(backClicks, 0);  // the press was not on it
}

TEST_F(EventSystemTest, DraggingInAScrollViewScrollsInsteadOfClicking) {
    // Both are filled in by the lambda, which captures them by reference and has run by the time
    // build() returns.
    ScrollRect* view = nullptr;
    Button* row = nullptr;
    build([&](Scene& s) {
        auto& ui = hvtest::canvas(s, "list");
        auto& viewport = hvtest::element(s, "viewport", ui, {600, 100, 300, 400});
        auto& content = hvtest::element(s, "content", viewport, {0, 0, 300, 1000});
        row = &hvtest::element(s, "row", content, {0, 0, 300, 100}).addComponent<Button>();
        view = &viewport.addComponent<ScrollRect>(&content);
    });
    int rowClicks = 0;
    row->addListener([&] { ++rowClicks; });
    // 600 px of the content overflow the view; pulling up by 120 px in steps
    // scrolls a fifth of the way, the first steps below the drag threshold
    // included.
    play({{{700, 150}, true}, {{700, 145}, true}, {{700, 90}, true}, {{700, 30}, true}, {{700, 30}, false}});
    EXPECT_EQ(rowClicks, 0);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.8f, 1e-5f);
    // The release came at y 30, outside the viewport that starts at 100, and must still end the
    // drag.
    EXPECT_FALSE(t->scene().find("events")->getComponent<EventSystem>()->dragging());
    // A small wobble stays a click.
    view->setVerticalNormalizedPosition(1);
    // The reset above matters: scrolled by 120, the row would cover y -20 to 80 and the press at
    // 150 would miss it. The pointer then moves 3 and 4 px, a distance of 5, which is below the
    // drag threshold, so the position is still exactly 1.
    play({{{700, 150}, true}, {{703, 154}, true}, {{703, 154}, false}});
    EXPECT_EQ(rowClicks, 1);
    EXPECT_EQ(view->verticalNormalizedPosition(), 1.f);
}

TEST_F(EventSystemTest, ScrollBarHandleFollowsThePointer) {
    Scrollbar* bar = nullptr;
    build([&](Scene& s) {
        auto& ui = hvtest::canvas(s, "cam");
        bar = &hvtest::element(s, "scrol", ui, {700, 600, 200, 20}).addComponent<Scrollbar>();
        bar->setSize(0.5f);
    });
    // The handle fills half of the 200 wide bar, which leaves 100 to travel. Moving 140, from 760
    // to 900, goes past the end, and the value stops at exactly 1. There is no release, so the
    // next play() goes on with the same press and pulls the handle back to 0.
    play({{{760, 610}, true}, {{900, 610}, true}});
    EXPECT_EQ(bar->value(), 1.f);
    play({{{700, 610}, true}, {{700, 610}, false}});
    EXPECT_EQ(bar->value(), 0.f);
}

}  // namespace
}  // namespace hv
