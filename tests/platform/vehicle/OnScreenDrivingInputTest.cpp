// The touch controls: the scheme the game chose and what each scheme's
// controls write into the truck's input.
#include <gtest/gtest.h>

#include <optional>

#include "TruckFixtures.h"
#include "platform/vehicle/OnScreenDrivingInput.h"

namespace {

using Control = hv::OnScreenDrivingInput::Control;
using Scheme = hv::OnScreenDrivingInput::Scheme;
using truckfix::Rig;

// Holds what a test needs to reach once the scene is built. The pointers are filled in by
// touchScene and the objects belong to the scene. Declare a Touch before its TestEngine: locals
// die in reverse order, so it then outlives the engine whose builder refers to it.
struct Touch {
    Rig rig;
    hv::OnScreenDrivingInput* pad = nullptr;
    hv::GameObject *arrows = nullptr, *wheel = nullptr, *tilt = nullptr;
};

// The returned function keeps a reference to t, so it can't be stored longer than the Touch it
// fills. The three groups are bare objects; the tests look only at whether each one is active.
std::function<void(hv::Scene&)> touchScene(Touch& t) {
    return [&t](hv::Scene& s) {
        // The bool picks the overload of truckfix::scene that maps false to Load::None, so truck 1
        // stands on the ground without cargo.
        truckfix::scene(t.rig, 1, false)(s);
        auto& canvas = s.createObject("controls");
        t.pad = &canvas.addComponent<hv::OnScreenDrivingInput>();
        t.arrows = t.pad->arrowControls = &s.createObject("arrows", &canvas);
        t.wheel = t.pad->wheelControls = &s.createObject("wheel", &canvas);
        t.tilt = t.pad->tiltControls = &s.createObject("tilt", &canvas);
    };
}

TEST(OnScreenDrivingInputTest, StoredNumbersNameTheirSchemes) {
    // 1 to 3 each have a scheme of their own. 0, 7 and -2 stand for numbers below, above and under
    // zero, and all of these must come out as the arrow buttons.
    const std::pair<int, Scheme> cases[] = {{1, Scheme::ArrowButtons}, {2, Scheme::SteeringWheel},
                                            {3, Scheme::Tilt},         {0, Scheme::ArrowButtons},
                                            {7, Scheme::ArrowButtons}, {-2, Scheme::ArrowButtons}};
    for (auto [number, scheme] : cases)
        EXPECT_EQ(hv::OnScreenDrivingInput::schemeFor(number), scheme) << number;
}

// The first frame asks for the chosen scheme and shows only its controls;
// without a chooser the arrow buttons show.
TEST(OnScreenDrivingInputTest, TheChosenSchemeShowsOnTheFirstFrame) {
    for (std::optional<Scheme> chosen : {std::optional<Scheme>{}, std::optional{Scheme::ArrowButtons},
                                         std::optional{Scheme::SteeringWheel}, std::optional{Scheme::Tilt}}) {
        Touch touch;
        auto build = touchScene(touch);
        hvtest::TestEngine t([&](hv::Scene& s) {
            build(s);
            // Set while the scene is being built, so the choice is there before frames(1) runs.
            // With an empty optional chosenScheme stays unset, which is the case without a
            // chooser. The lambda copies the value, so dereferencing it later doesn't depend on
            // the loop variable.
            if (chosen) touch.pad->chosenScheme = [chosen] { return *chosen; };
        });
        t.frames(1);
        Scheme want = chosen.value_or(Scheme::ArrowButtons);
        EXPECT_EQ(touch.pad->scheme(), want) << int(want);
        EXPECT_EQ(touch.arrows->activeSelf(), want == Scheme::ArrowButtons) << int(want);
        EXPECT_EQ(touch.wheel->activeSelf(), want == Scheme::SteeringWheel) << int(want);
        EXPECT_EQ(touch.tilt->activeSelf(), want == Scheme::Tilt) << int(want);
    }
}

TEST(OnScreenDrivingInputTest, ArrowButtonsDriveTheTruck) {
    Touch touch;
    hvtest::TestEngine t(touchScene(touch));
    t.frames(1);
    touch.pad->setHeld(Control::Accelerate, true);
    touch.pad->setHeld(Control::Right, true);
    t.frames(2);
    EXPECT_FLOAT_EQ(touch.rig.controller->input().throttle, 1.f);
    EXPECT_FLOAT_EQ(touch.rig.controller->input().steer, 1.f);
    // Right is let go before Left is pressed, so exactly one arrow is held when the steer is read.
    // Accelerate stays held throughout.
    touch.pad->setHeld(Control::Right, false);
    touch.pad->setHeld(Control::Left, true);
    touch.pad->setHeld(Control::Horn, true);
    t.frames(2);
    EXPECT_FLOAT_EQ(touch.rig.controller->input().steer, -1.f);
    EXPECT_TRUE(touch.rig.controller->hornPressed());
    // Accelerate, Left and Horn are all still held here, so an idle input shows that one call
    // clears the lot.
    touch.pad->releaseAll();
    t.frames(2);
    EXPECT_TRUE(touch.rig.controller->input().idle());
}

// The pad stands alone with no engine, and read() is called directly. No frame passes, so the
// wheel can't spring back between being set and being read.
TEST(OnScreenDrivingInputTest, OnlyTheChosenSchemeSteers) {
    hv::OnScreenDrivingInput pad;
    pad.setHeld(Control::Right, true);
    pad.setWheelAngle(-135);
    // Tilt is set just this once, while the arrow and the wheel are set again in the loop. The
    // Tilt case therefore relies on the reading lasting through the setScheme calls.
    pad.setTilt(16.5f);
    struct Case {
        Scheme scheme;
        float steer;
        const char* why;
    };
    // The wheel gives -135 / 270 = -0.5. Tilt is measured from the edge of the dead zone: (16.5 -
    // 3) / (30 - 3) = 13.5 / 27 = 0.5.
    const Case cases[] = {
        {Scheme::ArrowButtons, 1.f, "the right arrow is held"},
        {Scheme::SteeringWheel, -0.5f, "half of the 270 degree lock to the left"},
        {Scheme::Tilt, 0.5f, "16.5 degrees: half way from the 3 degree dead zone to the 30 degree lock"},
    };
    for (const auto& c : cases) {
        // setScheme lets go of everything, as a scheme change would.
        pad.setScheme(c.scheme);
        pad.setHeld(Control::Right, true);
        pad.setWheelAngle(-135);
        EXPECT_NEAR(pad.read().steer, c.steer, 1e-5f) << c.why;
    }
    pad.setScheme(Scheme::Tilt);
    pad.setTilt(2);
    EXPECT_FLOAT_EQ(pad.read().steer, 0.f);  // inside the dead zone
    // Past the lock the value is clamped and keeps its sign: (80 - 3) / 27 is about 2.85, which
    // becomes a full -1.
    pad.setTilt(-80);
    EXPECT_FLOAT_EQ(pad.read().steer, -1.f);
}

TEST(OnScreenDrivingInputTest, LetGoWheelSpringsBackToTheCentre) {
    Touch touch;
    hvtest::TestEngine t([&](hv::Scene& s) {
        touchScene(touch)(s);
        touch.pad->chosenScheme = [] { return Scheme::SteeringWheel; };
    });
    t.frames(1);
    // The hold must come first: a free wheel turns back at 540 degrees per second, and the 30
    // frames below would be enough to bring 270 to zero.
    touch.pad->setWheelHeld(true);
    touch.pad->setWheelAngle(270);
    t.frames(30);
    EXPECT_FLOAT_EQ(touch.pad->wheelAngle(), 270.f);
    touch.pad->setWheelHeld(false);
    t.frames(15);  // a quarter second at 540 degrees per second
    // 270 - 135 leaves 135. One frame is worth 540 / 60 = 9 degrees, so a tolerance of 1 also
    // catches a spring that runs a frame too long or too short.
    EXPECT_NEAR(touch.pad->wheelAngle(), 270.f - 540.f * 0.25f, 1.f);
    // The last 135 degrees need 15 frames. The other 15 show that the wheel stops at zero and
    // doesn't swing past it.
    t.frames(30);
    EXPECT_FLOAT_EQ(touch.pad->wheelAngle(), 0.f);
}

}  // namespace
