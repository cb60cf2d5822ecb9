// The game's art on pixels of offscreen frames: the driving view's buttons
// show their icons where they stand, and a truck's wheels visibly turn at
// speed. Properties of the pictures, never exact images.
#include <gtest/gtest.h>

#include <cmath>

#include "TestEngine.h"
#include "decor/TruckDecor.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/GlTestFrame.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiIcon.h"
#include "platform/ui/UiLayout.h"
#include "platform/vehicle/DrawnWheels.h"
#include "platform/vehicle/TruckBuilder.h"
#include "platform/vehicle/TruckBuilds.h"
#include "platform/vehicle/VehicleController.h"
#include "play/GameManager.h"
#include "scenes/GamePlayScene.h"
#include "scenes/models/TruckModel.h"

namespace {

using hv::UiRect;
using hv::Vec3;
using hvtest::Frame;

float lum(hv::Color c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// Bright pixels (the icons' light ink) within `r`, and their bounds.
struct Ink {
    int count = 0;
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};
Ink inkIn(const Frame& f, UiRect r) {
    Ink ink;
    for (int y = std::max(0, int(r.y)); y < std::min(f.height, int(r.y + r.height)); ++y)
        for (int x = std::max(0, int(r.x)); x < std::min(f.width, int(r.x + r.width)); ++x)
            if (lum(f.at(x, y)) > 0.85f) {
                ++ink.count;
                ink.x0 = std::min(ink.x0, float(x)), ink.y0 = std::min(ink.y0, float(y));
                ink.x1 = std::max(ink.x1, float(x)), ink.y1 = std::max(ink.y1, float(y));
            }
    return ink;
}

TEST(ArtPixels, EachDrivingButtonShowsItsIconWhereItStands) {
    HV_REQUIRE_GL(gl);
    hvtest::TestEngine t(buildGamePlayScene);
    t.frames(2);
    GameManager* gm = t.scene().findObjectOfType<GameManager>();
    ASSERT_NE(gm, nullptr);
    gm->Canvas1->setActive(true);
    t.frames(1);
    const hv::Vec2 display{float(hv::Screen::width()), float(hv::Screen::height())};
    for (const char* name : {"hornplay", "Paused", "musicplayer_on", "modeselection_on", "startengineanim"}) {
        SCOPED_TRACE(name);
        hv::GameObject* button = gm->Canvas1->find(name);
        ASSERT_NE(button, nullptr);
        hv::GameObject* icon = button->find("icon");
        ASSERT_NE(icon, nullptr);
        UiRect r = hv::UiLayout::toDisplay(hv::UiLayout::rectOf(*button), display);
        // Around the button, wider than it: ink only over the button.
        float x0 = std::max(0.f, r.x - r.width * 0.5f), y0 = std::max(0.f, r.y - r.height * 0.5f);
        float x1 = std::min(display.x, r.x + r.width * 1.5f), y1 = std::min(display.y, r.y + r.height * 1.5f);
        UiRect around{x0, y0, x1 - x0, y1 - y0};
        Frame shown = hvtest::drawFrame(*gl, t.scene());
        icon->getComponent<hv::UiIcon>()->setEnabled(false);
        Frame hidden = hvtest::drawFrame(*gl, t.scene());
        icon->getComponent<hv::UiIcon>()->setEnabled(true);
        Ink with = inkIn(shown, around), without = inkIn(hidden, around);
        EXPECT_GT(with.count - without.count, 60) << "the icon's ink";
        // What the icon adds lies over the button, about its middle.
        int added = 0;
        float cx = 0, cy = 0;
        for (int y = int(around.y); y < int(around.y + around.height); ++y)
            for (int x = int(around.x); x < int(around.x + around.width); ++x)
                if (lum(shown.at(x, y)) > lum(hidden.at(x, y)) + 0.3f) {
                    ++added, cx += float(x), cy += float(y);
                    EXPECT_TRUE(x >= r.x - 1 && x <= r.x + r.width + 1 && y >= r.y - 1 &&
                                y <= r.y + r.height + 1)
                        << "ink at " << x << ", " << y << " off the button";
                }
        ASSERT_GT(added, 0);
        EXPECT_NEAR(cx / float(added), r.x + r.width * 0.5f, r.width * 0.15f);
        EXPECT_NEAR(cy / float(added), r.y + r.height * 0.5f, r.height * 0.2f);
    }
}

// A truck of the game on flat ground, with a camera riding beside its front
// wheel and looking at it.
struct WheelView {
    hv::GameObject* truck = nullptr;
    hvtest::TestEngine t;

    WheelView()
        : t([this](hv::Scene& s) {
              auto& g = s.createObject("ground");
              g.addComponent<hv::BoxCollider>(Vec3{4000, 1, 4000});
              g.transform().setPosition({0, -0.5f, 0});
              truck = &hv::buildTruck(s, 1);
              TruckModel::dress(s, *truck, hv::TruckBuilds::shared().get(1), TruckModel::look(1),
                                TruckDecor::shared().banner(0), TruckDecor::shared().poetry(0));
              const hv::TruckBuild& b = hv::TruckBuilds::shared().get(1);
              auto& cam = s.createObject("camera", truck);
              cam.setTag("MainCamera");
              float front = b.length * 0.5f - b.frontOverhang;
              cam.transform().setLocalPosition({b.width * 0.5f + 2.2f, b.wheelRadius, front});
              cam.transform().setLocalEulerAngles({0, -90, 0});
              cam.addComponent<hv::Camera>().setFieldOfView(40);
              auto& sun = s.createObject("sun");
              sun.transform().setEulerAngles({40, -60, 0});
              sun.addComponent<hv::Light>(hv::Light::Type::Directional);
          }) {}
};

TEST(ArtPixels, AWheelsSpokesTurnBetweenTwoFramesAtSpeed) {
    HV_REQUIRE_GL(gl);
    WheelView v;
    auto* controller = v.truck->getComponent<hv::VehicleController>();
    v.t.seconds(1);
    // The rim's ring of spokes, in the middle of the view (a metre of wheel
    // is some 450 pixels from here).
    const UiRect rim{640 - 100, 360 - 100, 200, 200};
    Frame a = hvtest::drawFrame(*gl, v.t.scene()), b = hvtest::drawFrame(*gl, v.t.scene());
    EXPECT_LT(a.differing(b, rim), 20) << "standing, nothing turns";
    for (int i = 0; i < 240; ++i) {
        controller->holdInput({1, 0});
        v.t.frames(1);
    }
    ASSERT_GT(controller->forwardSpeed(), 4.f);
    float spin = v.truck->find("wheels")->getComponent<hv::DrawnWheels>()->spinOf(0);
    Frame c = hvtest::drawFrame(*gl, v.t.scene());
    v.t.frames(1);
    Frame d = hvtest::drawFrame(*gl, v.t.scene());
    EXPECT_NE(v.truck->find("wheels")->getComponent<hv::DrawnWheels>()->spinOf(0), spin);
    EXPECT_GT(c.differing(d, rim), 1500) << "the spokes have moved on";
    // The rim shows spokes: light and dark by turns round the hub.
    int changes = 0;
    bool last = false;
    for (int k = 0; k <= 72; ++k) {
        float a2 = float(k) / 72.f * 2 * hv::kPi;
        bool light = lum(c.at(640 + int(std::cos(a2) * 85), 362 + int(std::sin(a2) * 85))) > 0.35f;
        if (k > 0 && light != last) ++changes;
        last = light;
    }
    EXPECT_GE(changes, 8) << "at least four spokes round the rim";
}

// A truck of the game at night on a wide, dark road, seen from above and
// behind as the driving camera sees it.
struct NightRoad {
    hv::GameObject* truck = nullptr;
    hvtest::TestEngine t;

    NightRoad()
        : t([this](hv::Scene& s) {
              auto& road = s.createObject("road");
              road.addComponent<hv::BoxCollider>(Vec3{400, 1, 400});
              road.transform().setPosition({0, -0.5f, 0});
              auto& surface = s.createObject("asphalt");
              surface.addComponent<hv::MeshRenderer>(
                  hv::MeshBuilder::plane(200, 200, {1, 1, 1, 1}, 40),
                  std::make_shared<hv::Material>("asphalt", hv::Color{0.3f, 0.3f, 0.32f, 1}));
              truck = &hv::buildTruck(s, 2);
              TruckModel::dress(s, *truck, hv::TruckBuilds::shared().get(2), TruckModel::look(2),
                                TruckDecor::shared().banner(1), TruckDecor::shared().poetry(1));
              auto& cam = s.createObject("camera");
              cam.setTag("MainCamera");
              cam.transform().setPosition({0, 9, -12});
              cam.transform().setEulerAngles({24, 0, 0});
              cam.addComponent<hv::Camera>();
              auto& rs = s.system<hv::RenderSettings>();
              for (auto set :
                   {&hv::RenderSettings::setAmbientSkyColor, &hv::RenderSettings::setAmbientEquatorColor,
                    &hv::RenderSettings::setAmbientGroundColor})
                  (rs.*set)({0.12f, 0.13f, 0.17f, 1});
          }) {}
};

TEST(ArtPixels, AtNightTheRoadAheadOfTheHeadlightsIsBrighterThanBesideIt) {
    HV_REQUIRE_GL(gl);
    NightRoad n;
    n.t.frames(3);
    ASSERT_TRUE(n.truck->find("headlights")->activeSelf()) << "the lamps are on at night";
    Frame f = hvtest::drawFrame(*gl, n.t.scene());
    // The truck's nose is 4.1 m ahead of its middle; the camera looks along
    // +Z from 12 m behind it, so ahead is up the screen's middle.
    auto luminanceAt = [&](float x) {
        float sum = 0;
        for (int dy = -8; dy <= 8; ++dy)
            for (int dx = -8; dx <= 8; ++dx) sum += lum(f.at(int(x) + dx, 300 + dy));
        return sum / 289.f;
    };
    float ahead = luminanceAt(640), beside = luminanceAt(140);
    EXPECT_GT(ahead, beside * 1.6f + 0.05f) << "ahead " << ahead << ", beside " << beside;

    // By day the lamps are out: no such difference.
    auto& rs = n.t.scene().system<hv::RenderSettings>();
    rs.setAmbientSkyColor({0.7f, 0.7f, 0.7f, 1});
    n.t.frames(2);
    EXPECT_FALSE(n.truck->find("headlights")->activeSelf());
}

}  // namespace
