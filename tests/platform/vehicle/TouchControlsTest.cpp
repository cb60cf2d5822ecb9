// The pointer on the on-screen controls: pads held under it, the wheel
// dragged round, tilt from the pointer or the pad's motion sensor.
#include <gtest/gtest.h>

#include <deque>

#include "TestEngine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiDial.h"
#include "platform/ui/UiTestScene.h"
#include "platform/vehicle/GamepadDrivingInput.h"
#include "platform/vehicle/OnScreenDrivingInput.h"
#include "platform/vehicle/TouchControls.h"

namespace {

using Control = hv::OnScreenDrivingInput::Control;

// Hands the engine one pointer state per frame, as the window would.
class PointerSteps : public hv::EngineBackend {
public:
    // Pointer position and whether it is pressed, oldest first. Each poll takes one entry; once
    // the queue is empty nothing is set, so the last state is left as it was.
    std::deque<std::pair<hv::Vec2, bool>> steps;
    void pollInput(hv::Input& in) override {
        if (steps.empty()) return;
        in.setPointer(steps.front().first, steps.front().second);
        steps.pop_front();
    }
};

// A scene with two pads, a wheel and a cover, plus the engine that runs it. The raw pointers refer
// to things the engine keeps, so they are good only as long as t is.
struct Controls {
    hv::OnScreenDrivingInput* input = nullptr;
    hv::TouchControls* touch = nullptr;
    hv::UiDial* wheel = nullptr;
    hv::GameObject* cover = nullptr;
    PointerSteps* pointer = nullptr;
    std::unique_ptr<hvtest::TestEngine> t;

    explicit Controls(int scheme) {
        t = std::make_unique<hvtest::TestEngine>([this, scheme](hv::Scene& s) {
            auto& ui = hvtest::canvas(s, "hud");
            auto& o = s.createObject("controls");
            touch = &o.addComponent<hv::TouchControls>();
            input = &o.addComponent<hv::OnScreenDrivingInput>();
            // The input keeps this function after the builder has returned, so the number is
            // captured by value.
            input->chosenScheme = [scheme] { return hv::OnScreenDrivingInput::schemeFor(scheme); };
            touch->input = input;
            // Makes an element the pointer can hit and ties it to a control. Rectangles are x, y,
            // width, height, so the gas pedal spans 1100 to 1200 across and (1150, 650) is its
            // middle.
            auto pad = [&](const char* name, hv::UiRect r, Control c) {
                auto& e = hvtest::element(s, name, ui, r);
                e.addComponent<hv::Image>().setRaycastTarget(true);
                touch->pads.push_back({&e, c});
                return &e;
            };
            pad("left", {0, 600, 100, 100}, Control::Left);
            pad("gas", {1100, 600, 100, 100}, Control::Accelerate);
            // The wheel's centre is (500, 400). The drags in the tests are laid out around that
            // point.
            auto& w = hvtest::element(s, "wheel", ui, {400, 300, 200, 200});
            w.addComponent<hv::Image>().setRaycastTarget(true);
            wheel = &w.addComponent<hv::UiDial>();
            touch->wheel = &w;
            // A panel over the gas pedal, shown on demand.
            auto& top = hvtest::canvas(s, "panels", 5);
            // Spans 1050 to 1250 by 550 to 750, so it hides the whole pedal and leaves the left
            // arrow free.
            cover = &hvtest::element(s, "cover", top, {1050, 550, 200, 200});
            cover->addComponent<hv::Image>().setRaycastTarget(true);
            cover->setActive(false);
        });
        auto p = std::make_unique<PointerSteps>();
        // The plain pointer is taken before the move, because p is null afterwards and the engine
        // owns the backend.
        pointer = p.get();
        t->engine().addBackend(std::move(p));
        t->frames(1);
    }
    // Queues the steps and runs exactly one frame for each, so the queue is empty again on return
    // and the next call starts with its own first step.
    void play(std::initializer_list<std::pair<hv::Vec2, bool>> steps) {
        for (const auto& s : steps) pointer->steps.push_back(s);
        t->frames(int(steps.size()));
    }
};

TEST(TouchControlsTest, APadIsHeldWhileThePointerIsHeldOverItAndUncovered) {
    struct Case {
        const char* why;
        hv::Vec2 at;
        bool held;
        bool covered;
        bool left, gas;
    };
    const Case cases[] = {
        {"held on the left arrow", {50, 650}, true, false, true, false},
        {"held on the pedal", {1150, 650}, true, false, false, true},
        {"hovering is not holding", {1150, 650}, false, false, false, false},
        {"held on nothing", {640, 100}, true, false, false, false},
        {"a panel over the pedal takes the press", {1150, 650}, true, true, false, false},
    };
    for (const Case& c : cases) {
        // A fresh scene for every case, so no hold or cover carries over from the one before.
        Controls k(1);
        k.cover->setActive(c.covered);
        k.play({{c.at, c.held}, {c.at, c.held}});
        EXPECT_EQ(k.input->held(Control::Left), c.left) << c.why;
        EXPECT_EQ(k.input->held(Control::Accelerate), c.gas) << c.why;
        k.play({{c.at, false}});
        EXPECT_FALSE(k.input->held(Control::Left) || k.input->held(Control::Accelerate))
            << c.why << ": let go";
    }
}

TEST(TouchControlsTest, AKeyHidesTheControlsAndAPressOnOneBringsThemBack) {
    Controls k(1);
    auto alpha = [&](const char* name) {
        // An element without a CanvasGroup counts as fully opaque.
        auto* g = k.t->scene().find(name)->getComponent<hv::CanvasGroup>();
        return g ? g->alpha() : 1.f;
    };
    EXPECT_TRUE(k.touch->shown()) << "drawn until something else drives";
    k.t->engine().input().tapKey(hv::Key::Up);
    k.t->seconds(hv::TouchControls::kFadeSeconds + 0.05f);
    EXPECT_FALSE(k.touch->shown());
    for (const char* name : {"left", "gas", "wheel"}) {
        EXPECT_FLOAT_EQ(alpha(name), 0) << name << " faded out";
        // Hidden means transparent, not inactive. The pads have to stay active to take the press
        // that brings them back further down.
        EXPECT_TRUE(k.t->scene().find(name)->activeInHierarchy()) << name << " keeps its activity";
    }
    k.play({{{640, 100}, true}, {{640, 100}, false}});
    EXPECT_FALSE(k.touch->shown()) << "a click elsewhere leaves them hidden";
    k.play({{{1150, 650}, true}, {{1150, 650}, true}});
    EXPECT_TRUE(k.input->held(Control::Accelerate)) << "a hidden pedal still takes the press";
    // No steps are queued here, so the pointer stays pressed on the pedal while the controls fade
    // in.
    k.t->seconds(hv::TouchControls::kFadeSeconds + 0.05f);
    EXPECT_TRUE(k.touch->shown());
    EXPECT_FLOAT_EQ(alpha("gas"), 1);
    // The pedal is let go first, so a press still held there can't bring the controls back while
    // the gamepad hides them.
    k.play({{{1150, 650}, false}});
    k.t->engine().input().tapPad(hv::PadButton::A);
    // A single frame: shown() must change at once, without waiting for the fade to end.
    k.t->frames(1);
    EXPECT_FALSE(k.touch->shown()) << "the gamepad hides them too";
}

TEST(TouchControlsTest, WheelTurnsWithThePointerDraggedRoundItAndSpringsBack) {
    Controls k(2);
    // Grab the rim at the top, drag a quarter turn round to the right side.
    k.play({{{500, 310}, true}, {{570, 330}, true}, {{590, 400}, true}});
    // Straight above the centre to straight right of it is 90 degrees clockwise, with a stop half
    // way at 45.
    EXPECT_NEAR(k.input->wheelAngle(), 90, 1);
    EXPECT_NEAR(k.wheel->angle, 90, 1) << "the dial shows the wheel";
    // A quarter turn out of the 270 degree lock is about 0.33.
    EXPECT_GT(k.input->read().steer, 0.3f);
    // Round past the bottom to the left side: three quarters in all.
    k.play({{{500, 490}, true}, {{410, 400}, true}});
    // The angle adds up from step to step. Taken from the pointer's place alone, the left side
    // could as well be -90.
    EXPECT_NEAR(k.input->wheelAngle(), 270, 1);
    // Let go: back to the centre.
    k.play({{{410, 400}, false}});
    k.t->seconds(1);
    EXPECT_EQ(k.input->wheelAngle(), 0);
    // A drag that starts off the wheel turns nothing.
    k.play({{{100, 100}, true}, {{500, 310}, true}, {{590, 400}, true}});
    EXPECT_EQ(k.input->wheelAngle(), 0);
}

TEST(TouchControlsTest, TiltComesFromTheMotionSensorElseThePointersPosition) {
    Controls k(3);
    k.play({{{960, 360}, false}});  // three quarters across: half the lock
    // Half of the 30 degree lock is 15, and less the 3 degree dead zone that gives 12 / 27, about
    // 0.44.
    EXPECT_NEAR(k.input->read().steer, (15.f - 3.f) / 27.f, 0.02f);
    k.play({{{0, 360}, false}});
    EXPECT_FLOAT_EQ(k.input->read().steer, -1);
    hv::GamepadDrivingInput::setTilt(10);
    k.play({{{0, 360}, false}});
    EXPECT_NEAR(k.input->read().steer, 7.f / 27.f, 0.02f) << "the sensor wins over the pointer";
    // The tilt is static and would outlive this scene, so it is cleared for the tests that run
    // after this one in the same process.
    hv::GamepadDrivingInput::disconnect();
    EXPECT_FALSE(hv::GamepadDrivingInput::hasTilt());
}

}  // namespace
