// The music and sound switches: the stored flags applied on the first frame,
// the list of sources the sound switch takes, and the switches' effects.
#include <gtest/gtest.h>

#include <memory>

#include "TestEngine.h"
#include "menu/musiccontrol.h"
#include "menu/soundcontrol.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Button.h"
#include "play/PrefKeys.h"

namespace {

// Each call makes a new clip of 4410 equal samples, so no two sources in these tests share one.
std::shared_ptr<hv::AudioClip> tone() {
    return std::make_shared<hv::AudioClip>("tone", std::vector<float>(4410, 0.1f));
}

// A small scene with the two switches, their four buttons and four sources, one of them asleep.
// The pointers are filled by the lambda while t is being constructed, so they are declared before
// t; declared after it, their nullptr initialisers would wipe what the lambda stored. The lambda
// captures this, so a Panel has to stay where it was built.
struct Panel {
    hv::AudioSource *musicSrc = nullptr, *clickSrc = nullptr, *engineSrc = nullptr, *asleep = nullptr;
    musiccontrol* music = nullptr;
    soundcontrol* sound = nullptr;
    hv::Button *musicOn = nullptr, *musicOff = nullptr, *soundOn = nullptr, *soundOff = nullptr;
    std::function<void()> before;
    hvtest::TestEngine t{[this](hv::Scene& s) {
        auto& m = s.createObject("menuMusic");
        musicSrc = &m.addComponent<hv::AudioSource>(tone(), true);
        music = &m.addComponent<musiccontrol>();
        auto& other = s.createObject("engine");
        engineSrc = &other.addComponent<hv::AudioSource>(tone());
        // An inactive object's source is not "active in the scene".
        auto& sleeping = s.createObject("sleeping");
        asleep = &sleeping.addComponent<hv::AudioSource>(tone());
        sleeping.setActive(false);
        auto& c = s.createObject("buttonSound");
        clickSrc = &c.addComponent<hv::AudioSource>(tone());
        sound = &c.addComponent<soundcontrol>();
        auto button = [&](const char* name) { return &s.createObject(name).addComponent<hv::Button>(); };
        musicOn = button("musicOn");
        musicOff = button("musicOff");
        soundOn = button("soundOn");
        soundOff = button("soundOff");
        // The buttons are wired before any frame runs, because the switches show and hide them on
        // their first frame.
        music->musicOn = musicOn;
        music->musicOff = musicOff;
        sound->soundOn = soundOn;
        sound->soundOff = soundOff;
    }};
    bool shown(hv::Button* b) { return b->gameObject().activeSelf(); }
};

TEST(musiccontrol, TheStoredFlagIsAppliedOnTheFirstFrame) {
    struct Case {
        const char* why;
        int flag;  // -1: absent
        bool startMuted;
        bool muted, onShown, offShown;
    };
    // In the first three rows the source starts in the opposite state to the one expected, so a
    // switch that did nothing would fail. The last row starts muted with both buttons shown and
    // has to stay that way.
    const Case cases[] = {
        {"absent: music plays", -1, true, false, true, false},
        {"0: music plays", 0, true, false, true, false},
        {"1: music muted, off button shown", 1, false, true, false, true},
        {"any other value changes nothing", 7, true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        Panel p;
        // The flag has to be in the store before the first frame, when it is read. With -1 nothing
        // is written, which leaves the key absent rather than 0.
        if (c.flag >= 0) hv::Prefs::instance()->SetInt(keys::kMusicToggle, c.flag);
        // A sound flag that the sound switch leaves alone, so that only the
        // music switch touches the source.
        hv::Prefs::instance()->SetInt(keys::kSoundToggle, 5);
        p.musicSrc->setMute(c.startMuted);
        p.t.frames(1);
        // The test never sets src: the switch has found the source on its own object by the end of
        // the first frame.
        EXPECT_EQ(p.music->src, p.musicSrc);
        EXPECT_EQ(p.musicSrc->mute(), c.muted);
        EXPECT_EQ(p.shown(p.musicOn), c.onShown);
        EXPECT_EQ(p.shown(p.musicOff), c.offShown);
    }
}

TEST(musiccontrol, SwitchingStoresTheFlagAndOnBringsBackTheMasterVolume) {
    Panel p;
    p.t.frames(1);
    p.music->musicToggleOff();
    EXPECT_TRUE(p.musicSrc->mute());
    // The default passed here is the opposite of the expected value, so a flag that was never
    // stored reads as 0 and fails. The check after switching on does the same with default 1 and
    // expected 0.
    EXPECT_EQ(hv::Prefs::instance()->GetInt(keys::kMusicToggle, 0), 1);
    // A run with the music off leaves the master volume at 0.
    hv::AudioListener::setVolume(0);
    // Unmuting the source alone would leave the game silent at master volume 0, so switching on
    // has to raise the listener's volume to 1 as well.
    p.music->musicToggleOn();
    EXPECT_FALSE(p.musicSrc->mute());
    EXPECT_EQ(hv::Prefs::instance()->GetInt(keys::kMusicToggle, 1), 0);
    EXPECT_FLOAT_EQ(hv::AudioListener::volume(), 1.f);
}

TEST(soundcontrol, TakesTheSourcesActiveOnItsFirstFrameAndSwitchesThemAll) {
    Panel p;
    // A stored 1 means sound off, and it has to be there before the frame in which the switch
    // collects its sources and applies the flag.
    hv::Prefs::instance()->SetInt(keys::kSoundToggle, 1);
    p.t.frames(1);
    EXPECT_EQ(p.sound->adSource.size(), 3u);  // music, engine, click
    for (auto* s : {p.musicSrc, p.engineSrc, p.clickSrc}) {
        EXPECT_TRUE(s->mute());
        EXPECT_FLOAT_EQ(s->volume(), 0.f);
    }
    // The sleeping object's source was not collected, so the mute that reached the other three
    // passed it by.
    EXPECT_FALSE(p.asleep->mute());
    EXPECT_TRUE(p.shown(p.soundOff));
    EXPECT_FALSE(p.shown(p.soundOn));

    // Sound on again unmutes every source of the list at full volume, the
    // music's included, whatever the music flag says.
    hv::Prefs::instance()->SetInt(keys::kMusicToggle, 1);
    p.sound->SoundToggleOn();
    for (auto* s : {p.musicSrc, p.engineSrc, p.clickSrc}) {
        EXPECT_FALSE(s->mute());
        EXPECT_FLOAT_EQ(s->volume(), 1.f);
    }
    EXPECT_EQ(hv::Prefs::instance()->GetInt(keys::kSoundToggle, 1), 0);
}

TEST(soundcontrol, SourcesMadeOrDestroyedAfterTheFirstFrameAreLeftAlone) {
    Panel p;
    p.t.frames(1);
    // This source is created after the switch has built its list, so the later mute must not reach
    // it.
    auto& late = p.t.scene().createObject("late").addComponent<hv::AudioSource>(tone());
    p.t.scene().destroy(&p.engineSrc->gameObject());
    p.t.frames(1);
    // The list was taken when the engine source still existed. Switching off now has to get past
    // that destroyed entry and still mute the music and store the flag.
    p.sound->SoundToggleOff();
    EXPECT_FALSE(late.mute());
    EXPECT_TRUE(p.musicSrc->mute());
    EXPECT_EQ(hv::Prefs::instance()->GetInt(keys::kSoundToggle, 0), 1);
}

}  // namespace
