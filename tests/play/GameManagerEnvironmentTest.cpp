// The eight presets, the night offer, pause and the music player.
#include <gtest/gtest.h>

#include "RunFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"
#include "play/GameManager.h"

namespace {

// The four day presets share one sky and one equator colour, and the four night presets use a
// single grey for both. The colours are compared exactly, so these digits must match the ones the
// presets set.
constexpr hv::Color kDaySky{0.6588235f, 0.6588235f, 0.654902f, 1};
constexpr hv::Color kDayEquator{0.6911765f, 0.7029457f, 0.7115052f, 1};
constexpr hv::Color kNight{0.3176471f, 0.3176471f, 0.3176471f, 1};

TEST(GameplayPresets, EachPresetSetsSkyLampsSunWeatherAndAmbientInOneStep) {
    using Op = void (GameManager::*)();
    // Keep stands for something the preset must leave as it found it. daymode_on and nightmode_on
    // use it for rain and snow; the six weather presets set both outright.
    enum { Off, On, Keep };
    struct Case {
        Op op;
        const char* name;
        const char* sky;
        int lamps, sun, rain, snow;
        bool day;
    } cases[] = {
        {&GameManager::daymode_on, "daymode_on", "DaySunny", Off, On, Keep, Keep, true},
        {&GameManager::nightmode_on, "nightmode_on", "NightClear", On, Off, Keep, Keep, false},
        {&GameManager::day_sunny, "day_sunny", "DaySunny", Off, On, Off, Off, true},
        {&GameManager::day_rain, "day_rain", "DayRain", Off, Off, On, Off, true},
        {&GameManager::day_snow, "day_snow", "DaySnow", Off, Off, Off, On, true},
        {&GameManager::night_normal, "night_normal", "NightClear", On, Off, Off, Off, false},
        {&GameManager::night_rain, "night_rain", "NightRain", On, Off, On, Off, false},
        {&GameManager::night_snow, "night_snow", "NightSnow", On, Off, Off, On, false},
    };
    for (const auto& c : cases) {
        // Each preset runs once with everything off beforehand and once with everything on. From a
        // single starting state, a part that already had the wanted value would hide a missing
        // call.
        for (bool before : {false, true}) {
            RunFixture f({{"mode", 3}});
            f.t->frames(1);
            // Start from the opposite of what the preset sets, to see it act.
            for (auto* l : f.gm->lights) l->setActive(before);
            f.gm->directionallight->setActive(before);
            f.gm->rain->setActive(before);
            f.gm->snow->setActive(before);
            (f.gm->*c.op)();
            auto& rs = f.scene().system<hv::RenderSettings>();
            EXPECT_EQ(rs.skyName(), c.sky) << c.name;
            // For Keep the expected value is the starting one: nightmode_on begun with the rain on
            // must end with the rain on, and begun without it must end without it. For the other
            // two, the starting value plays no part.
            auto expect = [&](int want, bool now, const char* what) {
                EXPECT_EQ(now, want == Keep ? before : want == On) << c.name << " " << what;
            };
            expect(c.lamps, f.active("lights[0]") && f.active("lights[2]"), "lamps");
            // lights[1] is checked for the presets that switch the lamps off; for the night
            // presets its state is left open.
            if (c.lamps == Off) {
                EXPECT_FALSE(f.active("lights[1]")) << c.name;
            }
            expect(c.sun, f.active("directionallight"), "sun");
            expect(c.rain, f.active("rain"), "rain");
            expect(c.snow, f.active("snow"), "snow");
            EXPECT_EQ(rs.ambientSkyColor(), c.day ? kDaySky : kNight) << c.name;
            EXPECT_EQ(rs.ambientEquatorColor(), c.day ? kDayEquator : kNight) << c.name;
            EXPECT_EQ(rs.ambientMode(), hv::RenderSettings::AmbientMode::Trilight);
        }
    }
}

TEST(GameplayPresets, OnlyDaymodeLooksAtParking) {
    RunFixture f({{"mode", 4}, {"parking", 1}});
    f.t->frames(1);
    f.gm->daymode_on();
    EXPECT_EQ(f.scene().system<hv::RenderSettings>().skyName(), "ParkingDay");
    // day_sunny sets its own sky whatever the mode, so calling it during parking replaces the
    // parking sky.
    f.gm->day_sunny();
    EXPECT_EQ(f.scene().system<hv::RenderSettings>().skyName(), "DaySunny");
}

TEST(GameplayPresets, TheStoredChoiceAppliesDayOrNightOnTheFirstFrame) {
    struct Case {
        int daynight;
        const char* sky;
    } cases[] = {{1, "DaySunny"}, {2, "NightClear"}, {0, "DaySunny"}};  // 0: Env's sky from creation
    for (const auto& c : cases) {
        RunFixture f({{"mode", 3}, {"daynight", c.daynight}});
        f.t->frames(1);
        EXPECT_EQ(f.scene().system<hv::RenderSettings>().skyName(), c.sky) << c.daynight;
        // The lamps tell whether the night preset ran: they are lit for the stored value 2 and
        // stay dark for 1 and for 0, where no choice has been stored.
        EXPECT_EQ(f.active("lights[0]"), c.daynight == 2) << c.daynight;
    }
}

TEST(GameplayNightOffer, NightNeedsTheGrantAndTheGrantNeedsEnoughVideos) {
    RunFixture f({{"OpenNightMode", 0}, {"RewardedNightMode", 1}, {"daynight", 1}});
    // The scene gets an empty builder because only its name matters here: the test scene is called
    // "Test", so a changed name proves that a load took place.
    f.t->engine().scenes().registerScene("GamePlay", [](hv::Scene&) {});
    f.t->frames(1);
    f.gm->OnClick_NightMode();
    EXPECT_TRUE(f.active("NightModeWarningDlg"));
    EXPECT_EQ(f.pref("daynight"), 1);
    // A requested load takes effect in the following frame. Without this frame the name would
    // still be "Test" even if the button had wrongly asked for a load.
    f.t->frames(1);
    EXPECT_EQ(f.t->engine().scene()->name(), "Test") << "nothing loaded";

    // RewardedNightMode counts the videos still needed. It goes from 1 to 0 here, and arriving at
    // 0 is what sets OpenNightMode to 1 and swaps the warning for the achievement panel.
    f.gm->Got_Reward_NightMode();
    EXPECT_EQ(f.pref("RewardedNightMode"), 0);
    EXPECT_EQ(f.pref("OpenNightMode"), 1);
    EXPECT_TRUE(f.active("achievedNightMode"));
    EXPECT_FALSE(f.active("NightModeWarningDlg"));
    f.gm->Got_Reward_NightMode();
    EXPECT_EQ(f.pref("RewardedNightMode"), -1) << "a video while open only counts down";
    EXPECT_EQ(f.pref("OpenNightMode"), 1);

    // The same button that showed the warning above now stores night and loads the scene, because
    // the grant is open.
    f.gm->OnClick_NightMode();
    EXPECT_EQ(f.pref("daynight"), 2);
    f.t->frames(1);
    EXPECT_EQ(f.t->engine().scene()->name(), "GamePlay");
}

TEST(GameplayNightOffer, DayAndSkipLoadTheSceneAgain) {
    for (bool skip : {false, true}) {
        // Starting from a stored 2 tells the two buttons apart: the day button overwrites it with
        // 1, while skipping loads the same scene and leaves the choice alone.
        RunFixture f({{"daynight", 2}});
        f.t->engine().scenes().registerScene("GamePlay", [](hv::Scene&) {});
        f.t->frames(1);
        if (skip)
            f.gm->Skip_Night_Mode();
        else
            f.gm->OnClick_DayMode();
        f.t->frames(1);
        EXPECT_EQ(f.t->engine().scene()->name(), "GamePlay");
        EXPECT_EQ(f.pref("daynight"), skip ? 2 : 1);
    }
}

TEST(GameplayPause, PauseStopsGameTimeAndResumeRestartsIt) {
    RunFixture f({{"mode", 3}});
    f.t->frames(1);
    f.gm->Paused();
    EXPECT_EQ(hv::Time::timeScale(), 0);
    EXPECT_TRUE(f.active("gamePausedPanel"));
    EXPECT_FALSE(f.active("minimaps"));
    // The clock is read once the game is paused. Five seconds of frames then pass with a time
    // scale of 0, so game time must still show the same value afterwards.
    float clock = hv::Time::time();
    f.t->seconds(5);
    EXPECT_FLOAT_EQ(hv::Time::time(), clock);
    f.gm->Resume();
    EXPECT_EQ(hv::Time::timeScale(), 1);
    EXPECT_FALSE(f.active("gamePausedPanel"));
    EXPECT_TRUE(f.active("minimaps"));
}

TEST(GameplayMusic, NextAndPreviousStopAtTheEndsOfTheList) {
    struct Step {
        void (GameManager::*op)();
        int track;  // m and "sound" afterwards
    };
    struct Case {
        int start;
        std::vector<Step> steps;
        const char* why;
    } cases[] = {
        {2,
         {{&GameManager::nextplay, 2}, {&GameManager::previusplay, 1}},
         "next at the last track does nothing"},
        {0,
         {{&GameManager::previusplay, 0},
          {&GameManager::nextplay, 1},
          {&GameManager::nextplay, 2},
          {&GameManager::nextplay, 2}},
         "previous at the first does nothing; next climbs to the last"},
    };
    // The list has three tracks, 0 to 2. From 0, the second case goes to 0, 1, 2 and 2: the steps
    // at the ends are ignored and do not wrap round.
    for (const auto& c : cases) {
        RunFixture f({{"sound", c.start}});
        f.t->frames(1);
        for (const auto& s : c.steps) {
            (f.gm->*s.op)();
            EXPECT_EQ(f.gm->m, s.track) << c.why;
            EXPECT_EQ(f.gm->musicplayer->clip(), f.gm->clip_[std::size_t(s.track)]) << c.why;
        }
        // The stored entry has to follow the track in play, since the next run picks its first
        // track from it.
        EXPECT_EQ(f.pref("sound", c.start), f.gm->m) << c.why;
        EXPECT_TRUE(f.gm->musicplayer->isPlaying());
    }
}

TEST(GameplayMusic, SteppingAfterStopStartsTheNewTrack) {
    RunFixture f({{"sound", 0}});
    f.t->frames(1);
    f.gm->stopmusic();
    EXPECT_FALSE(f.gm->musicplayer->isPlaying());
    // The source has been stopped just before, so it can only be playing afterwards if the step
    // itself starts it.
    f.gm->nextplay();
    EXPECT_EQ(f.gm->m, 1);
    EXPECT_TRUE(f.gm->musicplayer->isPlaying());
}

TEST(GameplayMusic, AStoredTrackOutsideTheListStepsNowhere) {
    // The value 3 is the first index past the list. Stepping back from it would land on the valid
    // track 2, yet it must stay put too: a number outside the list is refused before any step is
    // taken, and the stored value is not corrected.
    for (int stored : {-4, 3, 99}) {
        RunFixture f({{"sound", stored}});
        f.t->frames(1);
        f.gm->nextplay();
        f.gm->previusplay();
        EXPECT_EQ(f.gm->m, stored);
        EXPECT_EQ(f.pref("sound"), stored);
    }
}

}  // namespace
