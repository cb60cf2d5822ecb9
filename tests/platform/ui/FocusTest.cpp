// Keyboard and gamepad focus (EventSystem over UiPanel), modal panels, and
// where a notice goes.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "TestEngine.h"
#include "UiTestScene.h"
#include "platform/core/Component.h"
#include "platform/core/Notice.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/NoticeLayout.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiEvents.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiPanel.h"

namespace hv {
namespace {

// Counts the back presses the game's own code sees in its update.
class BackReader : public ComponentOf<BackReader> {
public:
    static constexpr const char* kTypeName = "BackReader";
    int seen = 0;
    void update() override {
        if (Engine::current().input().backPressed()) ++seen;
    }
};

// A menu panel with five buttons laid out like a cross round "play", and a
// dialog (hidden) with yes and no over it:
//
//            up
//     left  play  right        (menu, main action: play)
//           down
struct Menu {
    // The button listeners below capture this Menu's address, so it must stay where it was built
    // and not be moved.
    std::unique_ptr<hvtest::TestEngine> t;
    // The listeners fill it through operator[], so a button that was not pressed has no entry and
    // empty() or size() tells whether anything else was. Reading a missing name with operator[]
    // adds it with 0.
    std::map<std::string, int> clicks;

    Menu() {
        t = std::make_unique<hvtest::TestEngine>([this](Scene& s) {
            s.createObject("events").addComponent<EventSystem>();
            s.createObject("reader").addComponent<BackReader>();
            auto& ui = hvtest::canvas(s, "ui");
            auto& menu = hvtest::element(s, "menu", ui, {0, 0, 1280, 720});
            button(s, menu, "play", {540, 300, 200, 80});
            button(s, menu, "left", {200, 300, 200, 80});
            button(s, menu, "right", {880, 310, 200, 80});
            button(s, menu, "up", {560, 100, 160, 60});
            button(s, menu, "down", {540, 520, 200, 80});
            // The panel gets its main action as a pointer from find(), so it is added after its
            // buttons exist. Without a second argument it has no cancel.
            menu.addComponent<UiPanel>(s.find("play"));

            auto& dialog = hvtest::element(s, "dialog", ui, {340, 200, 600, 300});
            button(s, dialog, "yes", {60, 180, 200, 80});
            auto& no = button(s, dialog, "no", {340, 180, 200, 80});
            dialog.addComponent<UiPanel>(s.find("yes"), &no);
            dialog.setActive(false);
        });
    }
    // Rectangles are relative to the parent, so "yes" at (60, 180) in the dialog at (340, 200)
    // covers 400 to 600 by 360 to 440 on the canvas. The listener keeps the name pointer and not a
    // copy of the text, so pass a literal.
    GameObject& button(Scene& s, GameObject& parent, const char* name, UiRect r) {
        auto& o = hvtest::element(s, name, parent, r);
        o.addComponent<Image>();
        o.addComponent<Button>().addListener([this, name] { ++clicks[name]; });
        return o;
    }
    Scene& scene() { return t->scene(); }
    Input& input() { return t->engine().input(); }
    EventSystem& events() { return *scene().find("events")->getComponent<EventSystem>(); }
    std::string focus() {
        const Selectable* f = events().focused();
        return f ? f->gameObject().name() : "none";
    }
    // The event system reads the tap in the frame that follows, so focus() and clicks are up to
    // date on return.
    void key(Key k) {
        input().tapKey(k);
        t->frames(1);
    }
    void pad(PadButton b) {
        input().tapPad(b);
        t->frames(1);
    }
    void openDialog() {
        scene().find("dialog")->setActive(true);
        t->frames(1);
    }
    int backSeenByGame() { return scene().find("reader")->getComponent<BackReader>()->seen; }
};

TEST(Focus, APanelOpensOnItsMainActionAndTheArrowsMoveByPosition) {
    Menu m;
    m.t->frames(1);
    EXPECT_EQ(m.focus(), "play");
    struct Step {
        Key key;
        const char* to;
        const char* why;
    };
    // One Menu runs through the table, so a row starts from the focus the row before left and the
    // order matters. The step from "left" to "up" goes from centre (300, 340) to (640, 130), so a
    // target need not share the column. From "up", "play" wins over "down" because it is nearer.
    const Step steps[] = {
        {Key::Right, "right", "the button in the same row, though lower"},
        {Key::Right, "right", "nothing further right: the focus stays"},
        {Key::Left, "play", "back along the row"},
        {Key::Left, "left", "the far left"},
        {Key::Up, "up", "the only one above"},
        {Key::Down, "play", "below 'up' the nearest in its column"},
        {Key::Down, "down", "and below that"},
    };
    for (const Step& s : steps) {
        m.key(s.key);
        EXPECT_EQ(m.focus(), s.to) << s.why;
    }
}

TEST(Focus, EnterSpaceAndPadAPressTheFocusedButtonAndNothingElse) {
    Menu m;
    m.t->frames(1);
    // Enter presses "play", the move right makes Space press "right", and the pad's left and A
    // press "play" again: two and one.
    m.key(Key::Enter);
    m.key(Key::Right);
    m.key(Key::Space);
    m.pad(PadButton::DpadLeft);
    m.pad(PadButton::A);
    EXPECT_EQ(m.clicks["play"], 2);
    EXPECT_EQ(m.clicks["right"], 1);
    // The two lookups above would have added their names anyway, so a size of 2 says that no third
    // button was pressed.
    EXPECT_EQ(m.clicks.size(), 2u);
}

TEST(Focus, TheGamepadStickMovesTheFocusAndRepeatsWhileHeld) {
    Menu m;
    m.t->frames(1);
    m.input().setPadStick({0.9f, 0});
    m.t->frames(1);
    EXPECT_EQ(m.focus(), "right") << "a push moves once";
    // Back at the centre the push is over, so the next deflection counts as a new one and moves at
    // once.
    m.input().setPadStick({0, 0});
    m.t->frames(1);
    // The small vertical part must not turn this into a move up or down.
    m.input().setPadStick({-0.9f, 0.1f});
    m.t->frames(1);
    EXPECT_EQ(m.focus(), "play");
    // Held: the next move comes after the repeat delay, not before.
    m.t->seconds(EventSystem::kRepeatDelay * 0.5f);
    EXPECT_EQ(m.focus(), "play");
    // 0.5 and 0.6 of the delay add up to 1.1, just past the first repeat. "left" is the end of the
    // row, so a further repeat could not change the result.
    m.t->seconds(EventSystem::kRepeatDelay * 0.6f);
    EXPECT_EQ(m.focus(), "left");
}

TEST(Focus, ADialogTakesTheFocusAndTheBackKeyPressesItsCancelInsteadOfReachingTheGame) {
    Menu m;
    m.t->frames(1);
    // Leaves the main action first, so that the check after the dialog closes can tell a restored
    // focus from a panel that starts over on "play".
    m.key(Key::Right);
    m.openDialog();
    EXPECT_EQ(m.focus(), "yes") << "the dialog's main action";
    m.key(Key::Left);
    EXPECT_EQ(m.focus(), "yes") << "the focus stays inside the dialog";
    m.key(Key::Back);
    EXPECT_EQ(m.clicks["no"], 1);
    EXPECT_EQ(m.backSeenByGame(), 0) << "the interface took the key";

    // No closes the dialog only if the game says so; here the test does.
    m.scene().find("dialog")->setActive(false);
    m.t->frames(1);
    EXPECT_EQ(m.focus(), "right") << "back where it was before the dialog";
    m.key(Key::Back);
    EXPECT_EQ(m.backSeenByGame(), 1) << "a panel without a cancel lets the back key through";
    m.pad(PadButton::B);
    EXPECT_EQ(m.backSeenByGame(), 2) << "pad B is the back key too";
}

TEST(Focus, AFocusedButtonThatGoesAwayHandsTheFocusToTheNearestOne) {
    Menu m;
    m.t->frames(1);
    m.key(Key::Right);
    // Measured between centres, "right" at (980, 350) is about 340 from "play", 400 from "down"
    // and 405 from "up".
    m.scene().find("right")->getComponent<Button>()->setInteractable(false);
    m.t->frames(1);
    EXPECT_EQ(m.focus(), "play") << "nearest to where 'right' was";
    m.scene().find("play")->setActive(false);
    m.t->frames(1);
    // "left", "up" or "down" would all do here; what matters is that the focus leaves the hidden
    // button and is not lost while others remain.
    EXPECT_NE(m.focus(), "play");
    EXPECT_NE(m.focus(), "none");
}

TEST(Focus, NoPanelMeansNoFocusAndTheKeysPassOn) {
    Menu m;
    m.scene().find("menu")->getComponent<UiPanel>()->setEnabled(false);
    m.t->frames(1);
    EXPECT_EQ(m.focus(), "none");
    m.key(Key::Enter);
    m.key(Key::Back);
    EXPECT_TRUE(m.clicks.empty());
    EXPECT_EQ(m.backSeenByGame(), 1);
}

TEST(Focus, APointerMovingOverAButtonTakesTheFocusThere) {
    Menu m;
    m.t->frames(1);
    m.input().setPointer({300, 340}, false);  // over "left"
    m.t->frames(1);
    // Still over "left" but 10 further on, so the frame sees a pointer that moves and not one that
    // merely rests there.
    m.input().setPointer({310, 340}, false);
    m.t->frames(1);
    EXPECT_EQ(m.focus(), "left");
    m.key(Key::Right);
    m.t->frames(2);
    EXPECT_EQ(m.focus(), "play") << "a pointer that stays still does not take the focus back";
}

TEST(Focus, TogglesTakeTheFocusAndEnterSwitchesThem) {
    Menu m;
    auto& toggle = hvtest::element(m.scene(), "toggle", *m.scene().find("menu"), {900, 520, 200, 80});
    auto& t = toggle.addComponent<Toggle>();
    m.t->frames(1);
    m.key(Key::Down);
    m.key(Key::Right);
    EXPECT_EQ(m.focus(), "toggle");
    m.key(Key::Enter);
    EXPECT_TRUE(t.isOn());
}

TEST(Focus, AScrollViewScrollsToShowTheFocusedEntry) {
    hvtest::TestEngine t([](Scene& s) {
        s.createObject("events").addComponent<EventSystem>();
        auto& ui = hvtest::canvas(s, "ui");
        auto& panel = hvtest::element(s, "panel", ui, {0, 0, 1280, 720});
        // No main action is named here. The focus starts on entry0, so five steps down end on
        // entry5.
        panel.addComponent<UiPanel>();
        auto& view = hvtest::element(s, "view", panel, {100, 100, 300, 200});
        auto& content = hvtest::element(s, "content", view, {0, 0, 300, 800});
        view.addComponent<ScrollRect>(&content);
        for (int i = 0; i < 8; ++i) {
            std::string name = "entry" + std::to_string(i);
            hvtest::element(s, name.c_str(), content, {0, float(i) * 100, 300, 90}).addComponent<Button>();
        }
    });
    t.frames(1);
    for (int i = 0; i < 5; ++i) {
        t.engine().input().tapKey(Key::Down);
        t.frames(1);
    }
    GameObject& focused = t.scene().find("events")->getComponent<EventSystem>()->focused()->gameObject();
    EXPECT_EQ(focused.name(), "entry5");
    UiRect v = UiLayout::rectOf(*t.scene().find("view")), r = UiLayout::rectOf(focused);
    // Unscrolled, entry5 would lie at 600 to 690 on the canvas, while the view covers 100 to 300.
    // The content must therefore have moved up by 390 to 500; half a unit is allowed for rounding.
    EXPECT_GE(r.y, v.y - 0.5f);
    EXPECT_LE(r.y + r.height, v.y + v.height + 0.5f) << "the entry is inside the view";
}

TEST(Modal, AClickOnADialogsBackdropReachesNothingBehindIt) {
    Menu m;
    m.openDialog();
    // "play" lies under the dialog's rectangle, "left" outside it; the
    // dialog has no backdrop graphic at all.
    for (Vec2 at : {Vec2{640, 340}, Vec2{300, 340}, Vec2{20, 20}}) {
        // (640, 340) is above the dialog's own buttons, which start at 360, so not even they
        // answer there.
        EXPECT_EQ(UiEvents::hitTest(m.scene(), at), nullptr) << at.x << ", " << at.y;
        EXPECT_TRUE(UiEvents::click(m.scene(), at) == false);
    }
    EXPECT_NE(UiEvents::hitTest(m.scene(), {500, 420}), nullptr) << "the dialog's own yes";
    // The hit test reads the flag when it is asked: no frame runs between this change and the next
    // check.
    m.scene().find("dialog")->getComponent<UiPanel>()->modal = false;
    EXPECT_NE(UiEvents::hitTest(m.scene(), {300, 340}), nullptr)
        << "a panel that is not modal lets it through";
    EXPECT_TRUE(m.clicks.empty());
}

TEST(Modal, TheTopmostShownPanelIsTheLastDrawn) {
    Menu m;
    EXPECT_EQ(&UiEvents::topPanel(m.scene())->gameObject(), m.scene().find("menu"));
    m.openDialog();
    EXPECT_EQ(&UiEvents::topPanel(m.scene())->gameObject(), m.scene().find("dialog"));
    m.scene().find("ui")->setActive(false);
    EXPECT_EQ(UiEvents::topPanel(m.scene()), nullptr);
}

// Asked without laying the interface out, whether a panel is shown agrees
// with the panel the layout finds on top.
TEST(Modal, WhetherAPanelIsShownAgreesWithTheLayout) {
    Menu m;
    Scene& s = m.scene();
    // The steps share one scene and their changes add up, so a step has to undo the one before it
    // or a later "not shown" would pass for the wrong reason.
    auto agree = [&](bool expected, const char* why) {
        SCOPED_TRACE(why);
        EXPECT_EQ(UiEvents::anyPanelShown(s), expected);
        EXPECT_EQ(UiEvents::topPanel(s) != nullptr, expected);
    };
    agree(true, "the menu");
    auto& group = s.find("menu")->addComponent<CanvasGroup>();
    group.setAlpha(0);
    agree(false, "faded out");
    group.setAlpha(1);
    group.setInteractable(false);
    agree(false, "not interactable");
    group.setInteractable(true);
    m.openDialog();
    // The dialog hangs under "ui" and not under "menu", so it stays shown. This panel remains
    // disabled to the end, which is why closing the dialog leaves nothing.
    s.find("menu")->getComponent<UiPanel>()->setEnabled(false);
    agree(true, "the dialog alone");
    s.find("ui")->getComponent<Canvas>()->setEnabled(false);
    agree(false, "its canvas switched off");
    s.find("ui")->getComponent<Canvas>()->setEnabled(true);
    s.find("dialog")->setActive(false);
    agree(false, "nothing left");
}

TEST(NoticeLayout, TheNoticeKeepsClearOfReachableControlsAndTheBanner) {
    Menu m;
    const Vec2 canvas{1280, 720}, size{500, 50};
    // Laid out afresh on each call, so the button added further down is seen by the second
    // placement and by clear().
    auto elements = [&] { return UiLayout::drawOrder(m.scene()); };
    auto clear = [&](const UiRect& r) {
        // Two rectangles overlap when they do so on both axes. The comparisons are strict, so a
        // notice that merely touches a control's edge is clear.
        for (const UiRect& c : NoticeLayout::reachableControls(elements()))
            if (r.x < c.x + c.width && c.x < r.x + r.width && r.y < c.y + c.height && c.y < r.y + r.height)
                return false;
        return true;
    };
    UiRect bottom = NoticeLayout::place(elements(), std::nullopt, size, canvas);
    EXPECT_TRUE(clear(bottom));
    EXPECT_GT(bottom.y, 600) << "the bottom edge is free here";

    // A banner at the top and a button along the bottom: somewhere between.
    UiRect banner{490, 0, 300, 250};
    // Takes 620 to 720 across the full width, which leaves 20 under "down" for a notice 50 high.
    // The band from 390, where "right" ends, to 520, where "down" starts, is still free.
    hvtest::element(m.scene(), "wide", *m.scene().find("menu"), {0, 620, 1280, 100}).addComponent<Button>();
    UiRect r = NoticeLayout::place(elements(), banner, size, canvas);
    EXPECT_TRUE(clear(r));
    EXPECT_GE(r.y, banner.y + banner.height);
}

TEST(Notice, ShowsForItsTimeAndSaysSoInTheLog) {
    hvtest::TestEngine t;
    EXPECT_FALSE(Notice::current());
    Notice::post("Not enough coins");
    EXPECT_EQ(Notice::current(), "Not enough coins");
    EXPECT_NE(t.logText().find("notice: Not enough coins"), std::string::npos);
    t.seconds(Notice::kSeconds * 0.5f);
    // Posted halfway through the first notice's time, while that one is still showing, so there is
    // something to replace.
    Notice::post("Link copied");
    EXPECT_EQ(Notice::current(), "Link copied") << "a new notice replaces the one showing";
    t.seconds(Notice::kSeconds + 0.1f);
    EXPECT_FALSE(Notice::current());
}

}  // namespace
}  // namespace hv
