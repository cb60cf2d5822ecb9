// The interface pass of the GL backend, checked on pixels of offscreen
// frames over a black screen (no camera): gauges, hidden panels, texts,
// scroll views, groups, button looks, the overlay, immediate labels and the
// ad networks' screens.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/ads/AdUnit.h"
#include "platform/ads/BannerView.h"
#include "platform/ads/FirstAdNetwork.h"
#include "platform/ads/HouseAdServer.h"
#include "platform/core/GameObject.h"
#include "platform/packages/Minimap.h"
#include "platform/packages/MinimapItem.h"
#include "platform/packages/MinimapRoad.h"
#include "platform/render/gl/GlTestFrame.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImmediateLabel.h"
#include "platform/ui/OverlayTexture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiDial.h"
#include "platform/ui/UiTestScene.h"
#include "platform/ui/gl/AdPanelPainter.h"

namespace hv {
namespace {

using hvtest::Frame;

const UiRect kScreen{0, 0, 1280, 720};

// The reference for a frame on which nothing was drawn. Its size has to agree with kScreen,
// because the tests compare the two over that rectangle.
Frame blackFrame() {
    Frame f;
    f.width = 1280, f.height = 720;
    f.rgba.assign(std::size_t(1280) * 720 * 4, 0);
    return f;
}

// The longest run of pixels whose red channel is above half, along row `at`
// or, with `column`, down column `at`.
int redRun(const Frame& f, int at, bool column = false) {
    int best = 0, run = 0;
    for (int i = 0; i < (column ? f.height : f.width); ++i) {
        // Any pixel at or below half breaks the run, so separate red patches are not added up.
        // Green and blue are ignored, which means white counts as red too; callers need a dark
        // background along the line they measure.
        run = (column ? f.at(at, i) : f.at(i, at)).r > 0.5f ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// One gauge setting: the method picks the axis that is measured, and the fill is the fraction of
// the gauge's length expected along it.
struct FillCase {
    FillMethod method;
    float fill;
    const char* why;
};

TEST(GlUiRenderer, GaugeDrawnLengthFollowsItsFill) {
    HV_REQUIRE_GL(gl);
    const FillCase cases[] = {
        {FillMethod::Horizontal, 1.f, "full gauge"},
        {FillMethod::Horizontal, 0.5f, "half a tank"},
        {FillMethod::Horizontal, 0.25f, "a quarter"},
        {FillMethod::Horizontal, 0.f, "empty: nothing drawn"},
        {FillMethod::Vertical, 0.75f, "a pump bar grows upwards"},
    };
    for (const FillCase& c : cases) {
        Image* gauge = nullptr;
        hvtest::TestEngine t([&](Scene& s) {
            auto& root = hvtest::canvas(s, "hud");
            auto& o = hvtest::element(s, "fuel", root, {100, 200, 400, 200});
            gauge = &o.addComponent<Image>(Color{1, 0, 0, 1});
            gauge->setFillMethod(c.method);
            gauge->setFillAmount(c.fill);
        });
        Frame f = hvtest::drawFrame(*gl, t.scene());
        // Row 300 runs through the middle of the gauge, which covers y 200 to 400. Half a tank
        // should give a run of 400 * 0.5 = 200 px, with 2 px allowed for the edges.
        if (c.method == FillMethod::Horizontal) {
            EXPECT_NEAR(redRun(f, 300), 400 * c.fill, 2) << c.why;
            // An empty gauge has no left edge to look at; the run of about 0 has already covered
            // it.
            if (c.fill > 0) {
                EXPECT_GT(f.at(102, 300).r, 0.5f) << c.why << ": grows from the left edge";
            }
        } else {
            // Three quarters of 200 px is 150, so the bar should cover y 250 to 400: the sample at
            // 397 is red and the one at 203, in the empty top quarter, is not.
            EXPECT_NEAR(redRun(f, 300, true), 200 * c.fill, 2) << c.why;
            EXPECT_GT(f.at(300, 397).r, 0.5f) << c.why << ": grows from the bottom edge";
            EXPECT_LT(f.at(300, 203).r, 0.5f) << c.why;
        }
    }
}

// The hiding step gets both objects, so one table can switch things off at the canvas, the panel
// or the label. The lambdas capture nothing, which is what lets them convert to a plain function
// pointer.
struct HideCase {
    const char* how;
    void (*hide)(GameObject& canvas, GameObject& panel);
};

TEST(GlUiRenderer, HiddenPanelDrawsNothing) {
    HV_REQUIRE_GL(gl);
    const HideCase cases[] = {
        {"panel inactive", [](GameObject&, GameObject& p) { p.setActive(false); }},
        {"canvas object inactive", [](GameObject& c, GameObject&) { c.setActive(false); }},
        {"canvas disabled", [](GameObject& c, GameObject&) { c.getComponent<Canvas>()->setEnabled(false); }},
        {"group alpha 0", [](GameObject&, GameObject& p) { p.addComponent<CanvasGroup>(0.f); }},
        {"graphics disabled",
         [](GameObject&, GameObject& p) {
             // The label is a child with its own graphic, so disabling the panel's image alone
             // would leave the words on screen. The other cases act on a parent and must take the
             // label with them.
             p.getComponent<Image>()->setEnabled(false);
             p.find("label")->getComponent<Text>()->setEnabled(false);
         }},
    };
    // The pointers come back through reference parameters because the scene is built inside the
    // engine's constructor, while the hiding step runs after it.
    auto build = [](Scene& s, GameObject*& canvas, GameObject*& panel) {
        canvas = &hvtest::canvas(s, "ui");
        panel = &hvtest::element(s, "levelCompletePanel", *canvas, {340, 160, 600, 400});
        panel->addComponent<Image>(Color{0.9f, 0.9f, 0.9f, 1});
        auto& label = hvtest::element(s, "label", *panel, {20, 20, 560, 80});
        label.addComponent<Text>("LEVEL COMPLETE", 40).setColor({0, 0, 0, 1});
    };
    {
        GameObject *canvas = nullptr, *panel = nullptr;
        hvtest::TestEngine shown([&](Scene& s) { build(s, canvas, panel); });
        // The panel is 600 x 400 = 240000 px. Black label ink on it equals the reference, so the
        // limit leaves room for that. Without this check the cases below would also pass if the
        // panel were never drawn at all.
        ASSERT_GT(hvtest::drawFrame(*gl, shown.scene()).differing(blackFrame(), kScreen), 200000)
            << "the panel shows when nothing hides it";
    }
    for (const HideCase& c : cases) {
        GameObject *canvas = nullptr, *panel = nullptr;
        hvtest::TestEngine t([&](Scene& s) { build(s, canvas, panel); });
        // Hidden before the first frame is drawn, so nothing from an earlier, visible frame takes
        // part.
        c.hide(*canvas, *panel);
        EXPECT_EQ(hvtest::drawFrame(*gl, t.scene()).differing(blackFrame(), kScreen, 0), 0) << c.how;
    }
}

struct TextCase {
    TextAnchor anchor;
    bool right, lower;  // which half of the box the ink sits in
};

TEST(GlUiRenderer, TextIsDrawnWhereItsLabelStands) {
    HV_REQUIRE_GL(gl);
    // The box spans x 200 to 800 and y 150 to 450, so its centre, which the halves are judged
    // against, is (500, 300).
    const UiRect box{200, 150, 600, 300};
    const TextCase cases[] = {
        {TextAnchor::UpperLeft, false, false},
        {TextAnchor::LowerRight, true, true},
        {TextAnchor::MiddleCenter, false, false},  // halves not checked: centred
    };
    for (const TextCase& c : cases) {
        hvtest::TestEngine t([&](Scene& s) {
            auto& root = hvtest::canvas(s, "ui");
            auto& o = hvtest::element(s, "coins", root, box);
            o.addComponent<Text>("COINS 250", 36).setAlignment(c.anchor);
        });
        Frame f = hvtest::drawFrame(*gl, t.scene());
        Frame black = blackFrame();
        int inside = f.differing(black, box, 40);
        // The box lies wholly on the screen, so both counts can only be equal when every differing
        // pixel is inside the box.
        int total = f.differing(black, kScreen, 40);
        EXPECT_GT(inside, 300) << "ink inside the label's box";
        EXPECT_EQ(total, inside) << "no ink outside it";
        // Centre of the ink.
        double sx = 0, sy = 0;
        // Adds up the positions of the bright pixels; divided by their number they give the
        // average position of the ink.
        int n = 0;
        for (int y = int(box.y); y < int(box.y + box.height); ++y)
            for (int x = int(box.x); x < int(box.x + box.width); ++x)
                if (f.at(x, y).r > 0.5f) sx += x, sy += y, ++n;
        // Stops the test before the division below when no bright pixel was found.
        ASSERT_GT(n, 0);
        float cx = float(sx / n), cy = float(sy / n);
        if (c.anchor == TextAnchor::MiddleCenter) {
            // The ink of the words is not spread evenly around their middle, so its average may be
            // off the box's centre, by more across than down.
            EXPECT_NEAR(cx, box.center().x, 30);
            EXPECT_NEAR(cy, box.center().y, 15);
        } else {
            // The words are short against a box 600 px wide, so the average of their ink falls in
            // the half that the anchor names. Upper left needs x and y no greater than 500 and
            // 300; lower right needs both greater.
            EXPECT_EQ(cx > box.center().x, c.right);
            EXPECT_EQ(cy > box.center().y, c.lower);
        }
    }
}

TEST(GlUiRenderer, ScrollViewClipsItsContentToTheView) {
    HV_REQUIRE_GL(gl);
    ScrollRect* view = nullptr;
    const UiRect viewRect{400, 100, 300, 200};
    hvtest::TestEngine t([&](Scene& s) {
        auto& root = hvtest::canvas(s, "ui");
        auto& v = hvtest::element(s, "list", root, viewRect);
        // The content is 600 px tall in a 200 px view, so 400 px do not fit and the list can slide
        // by that much.
        auto& content = hvtest::element(s, "content", v, {0, 0, 300, 600});
        // A red entry far down the list, below the view at first.
        hvtest::element(s, "entry", content, {0, 450, 300, 100}).addComponent<Image>(Color{1, 0, 0, 1});
        // Added last because the scroll view is given its content on construction.
        view = &v.addComponent<ScrollRect>(&content);
    });
    Frame top = hvtest::drawFrame(*gl, t.scene());
    // Unscrolled, the entry would stand at y 100 + 450 = 550 to 650, which is still on the screen.
    // Only clipping to the view keeps it from showing.
    EXPECT_EQ(top.differing(blackFrame(), kScreen, 20), 0) << "the entry lies below the view";
    // Sliding the content up by 400 px brings the entry to y 150 to 250, wholly inside the view.
    view->setVerticalNormalizedPosition(0);  // scrolled to the bottom
    Frame bottom = hvtest::drawFrame(*gl, t.scene());
    int inside = bottom.differing(blackFrame(), viewRect, 20);
    // The whole entry is 300 x 100 px; ten rows are allowed to be missing or faint.
    EXPECT_GT(inside, 300 * 90);
    EXPECT_EQ(bottom.differing(blackFrame(), kScreen, 20), inside) << "nothing spills out of the view";
}

TEST(GlUiRenderer, GroupOpacityScalesWhatItsElementsDraw) {
    HV_REQUIRE_GL(gl);
    CanvasGroup* group = nullptr;
    hvtest::TestEngine t([&](Scene& s) {
        auto& root = hvtest::canvas(s, "ui");
        auto& panel = hvtest::element(s, "panel", root, {0, 0, 1280, 720});
        // The group sits on the panel and the image on its child, so the opacity has to carry down
        // the hierarchy to be seen.
        group = &panel.addComponent<CanvasGroup>(1.f);
        hvtest::element(s, "white", panel, {100, 100, 200, 200}).addComponent<Image>(Color{1, 1, 1, 1});
    });
    float full = hvtest::drawFrame(*gl, t.scene()).at(200, 200).g;
    // Changed between two drawings of the same scene, so the second must use the new value. White
    // at half opacity over black reads 0.5.
    group->setAlpha(0.5f);
    float half = hvtest::drawFrame(*gl, t.scene()).at(200, 200).g;
    EXPECT_NEAR(full, 1.f, 0.01f);
    EXPECT_NEAR(half, 0.5f, 0.03f);
}

// Puts the pointer where a player's mouse would be, in the engine's input
// step (edges set before the frame would be cleared by it).
class PointerAt : public EngineBackend {
public:
    // Starts away from the button, which covers x 500 to 780 and y 300 to 420. The test writes
    // both fields between frames, and the next poll passes them on.
    Vec2 at{20, 20};
    bool held = false;
    void pollInput(Input& input) override { input.setPointer(at, held); }
};

TEST(GlUiRenderer, ButtonsLookPressedAndDisabled) {
    HV_REQUIRE_GL(gl);
    Button* button = nullptr;
    hvtest::TestEngine t([&](Scene& s) {
        s.createObject("events").addComponent<EventSystem>();
        auto& root = hvtest::canvas(s, "ui");
        auto& o = hvtest::element(s, "PlayLevel(1)", root, {500, 300, 280, 120});
        o.addComponent<Image>(Color{1, 1, 1, 1});
        button = &o.addComponent<Button>();
    });
    auto pointer = std::make_unique<PointerAt>();
    // The reference is taken before the pointer is moved into the engine. Moving a unique_ptr
    // leaves the object where it is, so the test can go on steering the mouse while the engine
    // keeps the backend.
    PointerAt& mouse = *pointer;
    t.engine().addBackend(std::move(pointer));
    // Samples a point 20 px right of and 10 px below the button's top-left corner, drawing a new
    // frame on each call so that the button's current look is read.
    auto shade = [&] { return hvtest::drawFrame(*gl, t.scene()).at(520, 310).g; };
    t.frames(1);
    float normal = shade();
    mouse.at = {640, 360};  // held down on the button
    mouse.held = true;
    t.frames(1);
    float pressed = shade();
    // The pointer leaves in one frame while still held and is released in the next. Doing both in
    // one step would not show the drag off the button.
    mouse.at = {20, 20};  // dragged off and let go: no click
    t.frames(1);
    mouse.held = false;
    t.frames(1);
    EXPECT_EQ(button->clickCount(), 0);
    // Disabled only after the release, so the pressed look cannot darken this sample. No engine
    // frame runs in between: the drawing alone has to pick up the change.
    button->setInteractable(false);
    float disabled = shade();
    EXPECT_NEAR(normal, 1.f, 0.01f);
    EXPECT_LT(pressed, normal - 0.15f);
    EXPECT_LT(disabled, normal - 0.3f) << "greyed and faded over the black screen";
}

TEST(GlUiRenderer, OverlayCoversTheCanvasesAndLabelsDrawAboveIt) {
    HV_REQUIRE_GL(gl);
    OverlayTexture* fade = nullptr;
    hvtest::TestEngine t([&](Scene& s) {
        auto& root = hvtest::canvas(s, "ui");
        // A white canvas makes any gap in the black fade show up as a bright pixel.
        hvtest::element(s, "bg", root, {0, 0, 1280, 720}).addComponent<Image>(Color{1, 1, 1, 1});
        fade = &s.createObject("fade").addComponent<OverlayTexture>(Color{0, 0, 0, 1});
        auto& label = s.createObject("fps").addComponent<ImmediateLabel>();
        label.setText("16.7 ms (60 fps)");
        label.setRect({0, 0, 400, 30});
        label.setFontSize(28);
        label.setColor({1, 0, 0, 1});
    });
    Frame black = hvtest::drawFrame(*gl, t.scene());
    EXPECT_LT(black.at(640, 400).g, 0.01f) << "the fade hides the canvas";
    // Row 16 crosses the middle of the 30 px label, and a few red pixels side by side are enough
    // for one letter stroke. A bare white canvas would pass this as well, so it means something
    // only together with the green check above.
    EXPECT_GT(redRun(black, 16), 3) << "the readout shows over the fade";
    fade->setColor({0, 0, 0, 0.5f});
    // Half-opaque black over white leaves 1 - 0.5 = 0.5.
    EXPECT_NEAR(hvtest::drawFrame(*gl, t.scene()).at(640, 400).g, 0.5f, 0.03f);
}

TEST(GlUiRenderer, AdOnScreenCoversEverythingWithItsButtonWhereTheLayoutSaysIt) {
    HV_REQUIRE_GL(gl);
    hvtest::TestEngine t([](Scene& s) {
        auto& root = hvtest::canvas(s, "ui");
        // The game is plain green, so a low green value tells that the ad lies over it.
        hvtest::element(s, "bg", root, {0, 0, 1280, 720}).addComponent<Image>(Color{0, 1, 0, 1});
    });
    auto& ads = HouseAdServer::current();
    AdUnit* unit = ads.units().find(AdUnitRegistry::kFirstInterstitial);
    ASSERT_NE(unit, nullptr);
    // The unit is made ready by hand, so the test does not depend on a load finishing first.
    unit->setFill(AdFill::Ready);
    ASSERT_TRUE(ads.show(*unit));
    // The panel is dereferenced below, so the test has to stop here if there is none.
    ASSERT_TRUE(ads.panel());
    Frame f = hvtest::drawFrame(*gl, t.scene());
    EXPECT_LT(f.at(5, 700).g, 0.2f) << "the game under the ad is covered";
    AdPanelPainter::Layout l = AdPanelPainter::layout(*ads.panel(), {1280, 720});
    // With no width there would be no button to press or to sample, and the checks below would say
    // nothing about it.
    ASSERT_GT(l.close.width, 0);
    Vec2 c = l.close.center();
    // The press and the drawing are both checked against the same layout rectangle, so a button
    // drawn in one place and pressed in another is caught.
    EXPECT_EQ(AdPanelPainter::hitTest(*ads.panel(), {1280, 720}, c), AdPanelPainter::Hit::Close);
    // A 10 x 10 patch just inside the button's corner, averaged so that no single pixel decides.
    Color button = f.mean({l.close.x + 4, l.close.y + 4, 10, 10});
    EXPECT_GT(button.g, button.r + 0.2f) << "the close button is drawn at its place";
}

TEST(GlUiRenderer, ABannerShowsItsTruckInsideItAndClearOfItsWords) {
    HV_REQUIRE_GL(gl);
    // A strip puts the truck before the words, a rectangle over them.
    struct Case {
        const char* why;
        AdSize size;
        bool above;
    } cases[] = {{"a strip", {320, 50}, false}, {"a medium rectangle", AdSize::mediumRectangle(), true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        hvtest::TestEngine t([](Scene& s) { hvtest::canvas(s, "ui"); });
        // Initialised before the banner is created and loaded, in the order a game would do it.
        FirstAdNetwork::current().initialize(FirstAdNetwork::kTestAppId);
        BannerView banner(FirstAdNetwork::kTestBannerId, c.size, AdPosition::Center);
        banner.loadAd({});
        // Lets the engine run for a second between the request and showing, so the load has time
        // to finish.
        t.seconds(1);
        banner.show();
        ASSERT_TRUE(HouseAdServer::current().bannerOnScreen());
        Frame f = hvtest::drawFrame(*gl, t.scene());
        UiRect r = AdPanelPainter::bannerRect(*HouseAdServer::current().bannerOnScreen(), {1280, 720});
        // The truck is gold ink, the words white: their bounds.
        UiRect gold{1e9f, 1e9f, -1e9f, -1e9f}, white = gold;
        auto grow = [](UiRect& b, float x, float y) {
            b = {std::min(b.x, x), std::min(b.y, y), std::max(b.width, x), std::max(b.height, y)};
        };
        for (int y = 0; y < 720; ++y)
            for (int x = 0; x < 1280; ++x) {
                Color p = f.at(x, y);
                // Half open: the right and bottom edges belong to the pixels outside, so a 320 px
                // strip counts exactly 320 columns.
                bool inside = x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
                // Gold needs blue below 0.4 and white needs it above 0.9, so no pixel counts as
                // both; smoothed edges in between count as neither.
                if (p.r > 0.8f && p.g > 0.6f && p.b < 0.4f) {
                    EXPECT_TRUE(inside) << "gold at " << x << ", " << y;
                    grow(gold, float(x), float(y));
                } else if (p.r > 0.9f && p.g > 0.9f && p.b > 0.9f) {
                    grow(white, float(x), float(y));
                }
            }
        // Without a single gold pixel the left bound stays at 1e9 and the right one at -1e9, so
        // this fails.
        ASSERT_LT(gold.x, gold.width) << "the truck is drawn";
        ASSERT_LT(white.x, white.width) << "the words are drawn";
        // Over the words means the lowest gold row ends above the topmost white one; before them
        // means the rightmost gold column ends left of the first white one.
        if (c.above)
            EXPECT_LT(gold.height, white.y) << "the truck over the words";
        else
            EXPECT_LT(gold.width, white.x) << "the truck before the words";
        // Taken off the screen before the next case puts up its own banner.
        banner.hide();
    }
}

TEST(GlUiRenderer, MinimapOnAnElementShowsItsItemsAroundTheTarget) {
    HV_REQUIRE_GL(gl);
    hvtest::TestEngine t([](Scene& s) {
        auto& truck = s.createObject("truck");
        auto& pump = s.createObject("pump");
        // The 200 px map shows 120 units each way from its centre at (200, 200). The pump is 60 /
        // 120 * 100 = 50 px to the right, at x 250.
        pump.transform().setPosition({60, 0, 0});  // half the view radius east
        pump.addComponent<MinimapItem>().color = {0, 1, 0, 1};
        auto& root = hvtest::canvas(s, "hud");
        auto& map = hvtest::element(s, "minimaps", root, {100, 100, 200, 200}).addComponent<Minimap>();
        map.target = &truck;
        map.viewRadius = 120;
        // Keeps the map from turning with the truck, so that east stays on the right and the
        // sample points hold.
        map.rotateWithTarget = false;
    });
    Frame f = hvtest::drawFrame(*gl, t.scene());
    EXPECT_GT(f.at(250, 200).g, 0.8f) << "the pump's dot, three quarters across";
    // Low red tells the green dot from anything white or light at that point.
    EXPECT_LT(f.at(250, 200).r, 0.2f);
    EXPECT_GT(f.at(200, 198).r, 0.8f) << "the truck's arrow at the centre";
    // Only the strip above the map is looked at; it ends 10 px short of the map's top edge at y
    // 100.
    EXPECT_EQ(f.differing(blackFrame(), {0, 0, 1280, 90}, 8), 0) << "nothing outside the map";
}

TEST(GlUiRenderer, MinimapDrawsItsRoadsIntoItsViewElement) {
    HV_REQUIRE_GL(gl);
    hvtest::TestEngine t([](Scene& s) {
        auto& truck = s.createObject("truck");
        auto& road = s.createObject("road");
        road.transform().setPosition({60, 0, 0});  // north-south, half the view radius east
        // At 100 px for 120 units the road is 12 * 100 / 120 = 10 px wide, covering x 245 to 255.
        // Its 400 units make about 333 px, more than the map's 200, so it runs off both ends.
        road.addComponent<MinimapRoad>(400.f, 12.f);
        auto& root = hvtest::canvas(s, "hud");
        auto& view = hvtest::element(s, "minimaps", root, {100, 100, 200, 200});
        auto& map = s.createObject("MinimapObj").addComponent<Minimap>();
        // Here the map sits on an object outside the canvas and is told which element to draw
        // into; the test above leaves this unset and puts the map on the element itself.
        map.view = &view;
        map.target = &truck;
        map.viewRadius = 120;
        map.rotateWithTarget = false;
    });
    Frame f = hvtest::drawFrame(*gl, t.scene());
    hvtest::Frame none = blackFrame();
    // The strip is 4 x 40 = 160 px and lies wholly within the road, so more than 100 have to
    // differ from black.
    EXPECT_GT(f.differing(none, {248, 120, 4, 40}, 8), 100)
        << "the road three quarters across, top to bottom";
    // A road mirrored to the wrong side would run through x 145 to 155, inside this square.
    EXPECT_EQ(f.differing(none, {140, 120, 40, 40}, 8), 0) << "no road west of the truck";
    EXPECT_GT(f.at(200, 198).r, 0.8f) << "the truck's arrow over it";
    EXPECT_EQ(f.differing(none, {0, 0, 1280, 90}, 8), 0) << "nothing outside the view";
}

TEST(GlUiRenderer, DialTurnsItsMarkWithItsAngle) {
    HV_REQUIRE_GL(gl);
    UiDial* dial = nullptr;
    hvtest::TestEngine t([&](Scene& s) {
        auto& root = hvtest::canvas(s, "hud");
        dial = &hvtest::element(s, "wheel", root, {540, 260, 200, 200}).addComponent<UiDial>();
    });
    // Draws a new frame on each call, so a change of angle shows in the next check. Low green
    // keeps a white or light rim from passing as the red mark.
    auto markAt = [&](int x, int y) {
        Color c = hvtest::drawFrame(*gl, t.scene()).at(x, y);
        return c.r > 0.8f && c.g < 0.5f;
    };
    // The red mark sits on the rim: at the top upright, on the right a
    // quarter turn clockwise.
    EXPECT_TRUE(markAt(640, 267));
    // Each angle is checked at both places, so a mark drawn twice or left behind after the turn
    // would fail. The dial's centre is (640, 360) and both points lie 93 px from it, close to the
    // rim at 100.
    EXPECT_FALSE(markAt(733, 360));
    dial->angle = 90;
    EXPECT_FALSE(markAt(640, 267));
    EXPECT_TRUE(markAt(733, 360));
}

}  // namespace
}  // namespace hv
