// Rain and snow zones: each pass of the player's truck flips the effect and
// puts up the matching sky for "daynight"; other values, and bodies whose
// root is not the player, leave everything alone.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "TestEngine.h"
#include "ZoneKit.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Sky.h"
#include "platform/store/Prefs.h"
#include "play/PrefKeys.h"
#include "world/rainon.h"
#include "world/snowon.h"

namespace {

// Slots 0 to 2 are the day's clear, rain and snow skies, 3 to 5 the night's; the zone gets them by
// index, so a changed order would make the expected names wrong.
const char* kSkyNames[6] = {"dayClear", "dayRain", "daySnow", "nightClear", "nightRain", "nightSnow"};
const hv::Vec3 kZone{0, 0, 0};

struct WeatherScene {
    bool snowZone;
    bool effectOn;
    hv::GameObject* effect = nullptr;
    hv::GameObject* truck = nullptr;  // root tagged "Player"
    hv::GameObject* cab = nullptr;    // a collider below the truck's root
    hv::GameObject* car = nullptr;    // a traffic car
    // Must stay the last member: its constructor runs the scene lambda, which fills the pointers
    // above. Declared earlier, their nullptr initializers would run afterwards and wipe them.
    hvtest::TestEngine t;

    WeatherScene(bool snow, bool on)
        : snowZone(snow), effectOn(on), t([this](hv::Scene& s) {
              std::array<std::shared_ptr<hv::Sky>, 6> skies;
              for (int i = 0; i < 6; ++i) skies[i] = hv::Sky::make(kSkyNames[i], {}, {}, {});
              effect = &s.createObject(snowZone ? "snow" : "rain");
              effect->setActive(effectOn);
              auto& z = zonekit::zone(s, "zone", kZone);
              if (snowZone) {
                  auto& c = z.addComponent<snowon>();
                  c.skybox = skies;
                  c.snow = effect;
              } else {
                  auto& c = z.addComponent<rainon>();
                  c.skybox = skies;
                  c.rain = effect;
              }
              // None of the six zone skies has this name, so reading "start" later shows that the
              // zone has not set a sky.
              s.system<hv::RenderSettings>().setSkybox(hv::Sky::make("start", {}, {}, {}));
              truck = &zonekit::body(s, "truck", "Player");
              // Left untagged: it can count as the player only through its root, the truck.
              cab = &s.createObject("cab", truck);
              cab->transform().setLocalPosition({0, 0, 3});
              cab->addComponent<hv::BoxCollider>(hv::Vec3{1, 1, 1});
              car = &zonekit::body(s, "car", "Traffic Car");
          }) {}

    std::string sky() { return t.scene().system<hv::RenderSettings>().skyName(); }
    // In and out again, with the frames the contacts need.
    void pass(hv::GameObject& who) {
        zonekit::place(who, kZone);
        t.frames(2);
        // Leaving matters as much as entering: a body that stayed inside would give no new entry
        // on the next pass.
        zonekit::place(who, zonekit::kFar);
        t.frames(2);
    }
};

struct Case {
    bool snow;
    // Written to the kDaynight pref before the pass; 1 is day and 2 is night in the table below.
    int daynight;
    bool effectOn;
    bool expectOn;
    const char* expectSky;
    const char* why;
};

// Short, stable case names ("snowNight2On"): the default printout of the
// case holds its text pointers, which change from build to build.
std::string caseName(const Case& c) {
    // Built from the three inputs only, so two rows with the same inputs would get the same name,
    // which gtest refuses.
    return std::string(c.snow ? "snow" : "rain") + "Daynight" + std::to_string(c.daynight) +
           (c.effectOn ? "On" : "Off");
}
// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of Case.
void PrintTo(const Case& c, std::ostream* os) { *os << caseName(c); }

class WeatherPass : public ::testing::TestWithParam<Case> {};

TEST_P(WeatherPass, OnePassOfTheTruck) {
    const Case& c = GetParam();
    WeatherScene ws(c.snow, c.effectOn);
    hv::Prefs::instance()->SetInt(keys::kDaynight, c.daynight);
    ws.pass(*ws.truck);
    EXPECT_EQ(ws.effect->activeSelf(), c.expectOn) << c.why;
    EXPECT_EQ(ws.sky(), c.expectSky) << c.why;
}

// Eight rows cross the zone kind, day or night, and effect on or off; the last two use values
// outside 1 and 2 and expect the effect and the "start" sky unchanged.
INSTANTIATE_TEST_SUITE_P(
    Table, WeatherPass,
    ::testing::Values(Case{false, 1, false, true, "dayRain", "day, rain off: rain starts"},
                      Case{false, 1, true, false, "dayClear", "day, rain on: clears"},
                      Case{false, 2, false, true, "nightRain", "night, rain off: rain starts"},
                      Case{false, 2, true, false, "nightClear", "night, rain on: clears"},
                      Case{true, 1, false, true, "daySnow", "day, snow off: snow starts"},
                      Case{true, 1, true, false, "dayClear", "day, snow on: clears"},
                      Case{true, 2, false, true, "nightSnow", "night, snow off: snow starts"},
                      Case{true, 2, true, false, "nightClear", "night, snow on: clears"},
                      Case{false, 0, false, false, "start", "neither day nor night: nothing"},
                      Case{true, 3, true, true, "start", "an unknown daynight value: nothing"}),
    [](const ::testing::TestParamInfo<Case>& p) { return caseName(p.param); });

TEST(WeatherZone, EnteringTwiceSwitchesOnThenOff) {
    WeatherScene ws(false, false);
    hv::Prefs::instance()->SetInt(keys::kDaynight, 1);
    ws.pass(*ws.truck);
    EXPECT_TRUE(ws.effect->activeSelf());
    EXPECT_EQ(ws.sky(), "dayRain");
    // Same scene and same pref: what differs from the first pass is the effect, now on, so this
    // entry must clear it.
    ws.pass(*ws.truck);
    EXPECT_FALSE(ws.effect->activeSelf());
    EXPECT_EQ(ws.sky(), "dayClear");
}

TEST(WeatherZone, AColliderBelowThePlayersRootCounts) {
    WeatherScene ws(true, false);
    hv::Prefs::instance()->SetInt(keys::kDaynight, 2);
    // Only the cab reaches into the zone: the truck's root stays outside it.
    zonekit::place(*ws.truck, kZone + hv::Vec3{0, 0, -3});
    // The cab sits 3 ahead of the root, so a truck at z -3 puts it at z 0, the middle of the zone,
    // which reaches from -2 to 2.
    ws.t.frames(2);
    EXPECT_TRUE(ws.effect->activeSelf());
    EXPECT_EQ(ws.sky(), "nightSnow");
}

TEST(WeatherZone, ATrafficCarDoesNotSwitchTheWeather) {
    WeatherScene ws(false, false);
    hv::Prefs::instance()->SetInt(keys::kDaynight, 1);
    // The car takes the same path as the truck did, so its tag is what makes the difference.
    ws.pass(*ws.car);
    EXPECT_FALSE(ws.effect->activeSelf());
    EXPECT_EQ(ws.sky(), "start");
}

}  // namespace
