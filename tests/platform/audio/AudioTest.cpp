// Clips made in code, sources playing in real frame time, the master volume
// and what the silent backend hears.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "TestEngine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Time.h"

namespace hv {
namespace {

// A clip of `seconds` holding the constant `level`, so that what a mix
// hears is known exactly.
std::shared_ptr<AudioClip> flatClip(double seconds, float level = 0.5f, const char* name = "flat") {
    // Rounded, not cut off: a product that lands just under a whole number would otherwise lose a
    // sample.
    return std::make_shared<AudioClip>(
        name, std::vector<float>(std::size_t(std::lround(seconds * AudioClip::kSampleRate)), level));
}

TEST(ClipSynth, EveryBuiltInClipIsMadeWithItsLengthAndStaysInRange) {
    struct Case {
        const char* name;
        double seconds;
    };
    const Case cases[] = {{"engine", 1.0},      {"horn", 0.8},   {"warning", 0.5},    {"hit", 0.3},
                          {"click", 0.04},      {"beep", 0.45},  {"tyreSqueal", 1.0}, {"brakeHiss", 1.1},
                          {"reverseBeep", 1.0}, {"wind", 2.0},   {"rain", 2.0},       {"splash", 1.2},
                          {"pump", 1.0},        {"knock", 0.18}, {"crash", 0.6}};
    const ClipLibrary& lib = ClipLibrary::builtin();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = lib.get(c.name);
        ASSERT_NE(clip, nullptr);
        // One sample of slack, since a length in whole samples can't always hit the wanted seconds
        // exactly.
        EXPECT_NEAR(clip->length(), c.seconds, 1.0 / AudioClip::kSampleRate);
        float peak = 0;
        for (float s : clip->samples()) peak = std::max(peak, std::fabs(s));
        EXPECT_GT(peak, 0.05f) << "audible";
        EXPECT_LE(peak, 1.f) << "no clipping";
    }
    EXPECT_EQ(lib.get("no such clip"), nullptr);
}

TEST(ClipSynth, TheMusicIsStreamedPiecesOfAMinuteAndAHalfAtLeast) {
    const ClipLibrary& lib = ClipLibrary::builtin();
    ASSERT_EQ(lib.music().size(), std::size_t(ClipSynth::kMusicTracks));
    auto pieces = lib.music();
    // The list is a copy, so adding the menu piece here leaves the library's own list as it was.
    pieces.push_back(lib.menuMusic());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        ASSERT_NE(pieces[i], nullptr);
        SCOPED_TRACE(pieces[i]->name());
        EXPECT_NE(pieces[i]->stream(), nullptr) << "played from note data";
        EXPECT_GE(pieces[i]->length(), 90.0) << "before it repeats";
        // Compares with the earlier pieces only, which covers each pair once.
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(pieces[i]->name(), pieces[j]->name());
    }
    EXPECT_EQ(lib.get("menuMusic"), lib.menuMusic());
    // Compares pointers, so a second clip with the same content would fail.
    EXPECT_EQ(lib.get("music1"), lib.music().front()) << "made once, then kept";
    // Valid track numbers end at kMusicTracks - 1; the one after gives null.
    EXPECT_EQ(ClipSynth::music(ClipSynth::kMusicTracks), nullptr);
}

TEST(ClipSynth, LoopingClipsJoinWithoutAJump) {
    for (auto clip : {ClipSynth::engine(), ClipSynth::warning(), ClipSynth::music(0), ClipSynth::wind(),
                      ClipSynth::rain(), ClipSynth::tyreSqueal(), ClipSynth::pump()}) {
        SCOPED_TRACE(clip->name());
        const auto& s = clip->samples();
        // The step across the loop point is no bigger than ordinary steps.
        float maxStep = 0;
        for (std::size_t i = 1; i < s.size(); ++i) maxStep = std::max(maxStep, std::fabs(s[i] - s[i - 1]));
        // If the biggest step inside a clip is 0.02, its last and first samples may differ by 0.02
        // too; a bigger jump would be heard as a click on each round.
        EXPECT_LE(std::fabs(s.front() - s.back()), maxStep + 1e-6f);
    }
}

// One source with a flat half-second clip, which lasts 30 frames, and a backend that records what
// it is given. Both raw pointers refer to objects owned elsewhere: the source by the scene, the
// backend by the engine.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        t = std::make_unique<hvtest::TestEngine>([this](Scene& s) {
            source = &s.createObject("speaker").addComponent<AudioSource>(flatClip(0.5));
        });
        auto b = std::make_unique<SilentAudioBackend>();
        // Taken before the move, which leaves b null.
        backend = b.get();
        t->engine().addBackend(std::move(b));
        t->frames(1);  // past the first frame
    }
    std::unique_ptr<hvtest::TestEngine> t;
    AudioSource* source = nullptr;
    SilentAudioBackend* backend = nullptr;
};

TEST_F(AudioSourceTest, ANonLoopingClipStopsAtItsEndInFrameTime) {
    source->play();  // outside the frame: counts as started in the last frame
    t->frames(29);   // 29/60 s of a 0.5 s clip
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 29.0 / 60, 1e-6);
    t->frames(1);  // 30/60 s: the end
    EXPECT_FALSE(source->isPlaying());
    // A finished clip goes back to zero, unlike an animation, which stays at its last time.
    EXPECT_EQ(source->time(), 0.0);
    EXPECT_TRUE(backend->lastVoices().empty());
}

// Starts its object's source from its every-frame step, before the source's
// own after-frame step runs in the same frame.
struct HornButton : ComponentOf<HornButton> {
    static constexpr const char* kTypeName = "HornButton";
    bool pressNow = false;
    void update() override {
        if (pressNow) gameObject().getComponent<AudioSource>()->play();
        // Cleared after use, so one press starts the clip once and later frames don't restart it.
        pressNow = false;
    }
};

// The counterpart of a start between frames: there the next frame already counts as the first 1/60
// s, and here the starting frame adds nothing. Both then need 30 further frames to reach 0.5 s.
TEST_F(AudioSourceTest, AClipStartedDuringAFrameStartsAdvancingOnTheNextOne) {
    auto& horn = source->gameObject().addComponent<HornButton>();
    t->frames(1);
    horn.pressNow = true;
    t->frames(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0) << "the frame it started in does not count";
    t->frames(29);
    EXPECT_TRUE(source->isPlaying());
    t->frames(1);
    EXPECT_FALSE(source->isPlaying()) << "ends once 0.5 s of frames have passed since";
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingAndWraps) {
    source->setLoop(true);
    source->play();
    t->frames(45);  // 0.75 s into a 0.5 s loop
    EXPECT_TRUE(source->isPlaying());
    EXPECT_NEAR(source->time(), 0.25, 1e-5);
}

TEST_F(AudioSourceTest, PlaybackRunsInRealTimeWhileGameTimeIsStoppedAndHoldsWhenTheListenerPauses) {
    source->setLoop(true);
    source->setPitch(2);
    source->play();
    Time::setTimeScale(0);
    // 6 frames are 0.1 s of real time, read at double speed: 0.2 s of clip.
    t->frames(6);
    EXPECT_NEAR(source->time(), 12.0 / 60, 1e-6);  // pitch 2: twice as fast
    AudioListener::setPaused(true);
    t->frames(6);
    EXPECT_NEAR(source->time(), 12.0 / 60, 1e-6);
    EXPECT_TRUE(backend->lastVoices().empty()) << "nothing is heard while paused";
    // The listener's pause and the time scale are both set through static calls, not on this
    // source, so the test puts them back itself.
    AudioListener::setPaused(false);
    Time::setTimeScale(1);
}

TEST_F(AudioSourceTest, PauseHoldsAndUnpauseContinues) {
    source->play();
    t->frames(6);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    t->frames(6);
    source->unPause();
    t->frames(6);
    // Six frames before the pause and six after it; the six in between don't count.
    EXPECT_NEAR(source->time(), 12.0 / 60, 1e-6);
    source->play();  // restarts
    EXPECT_EQ(source->time(), 0.0);
}

TEST_F(AudioSourceTest, DisablingStopsAndPlayingADisabledSourceIsRefused) {
    source->setLoop(true);
    source->play();
    t->frames(3);
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
    // Taken just before the refused call, so the lines read back are only those it logged: exactly
    // one.
    auto seq = Log::nextSeq();
    source->play();
    EXPECT_FALSE(source->isPlaying());
    auto lines = Log::since(seq);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("disabled or inactive"), std::string::npos);
    source->setEnabled(true);
    // The source itself is enabled again here, so it is the inactive object alone that makes the
    // one-shot be refused.
    source->gameObject().setActive(false);
    source->playOneShot(flatClip(0.1));
    EXPECT_EQ(source->oneShotCount(), 0u);
}

TEST_F(AudioSourceTest, PlayOnAwakeSourcesPlayExactlyWhileEnabled) {
    // A looping warning sound switched on and off with its source.
    source->setEnabled(false);
    source->setLoop(true);
    // Set while the source is disabled, so it starts nothing yet.
    source->setPlayOnAwake(true);
    t->frames(10);
    EXPECT_FALSE(source->isPlaying());
    source->setEnabled(true);
    // Checked before any frame runs: enabling starts the sound at once.
    EXPECT_TRUE(source->isPlaying());
    // 60 frames are two full rounds of the 0.5 s clip, so only looping keeps it playing.
    t->frames(60);
    EXPECT_TRUE(source->isPlaying());
    source->setEnabled(false);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    source->setLoop(true);
    source->play();
    // The second argument scales this one-shot alone: its level of 0.25 is heard at 0.125.
    source->playOneShot(flatClip(0.1, 0.25f, "blip"), 0.5f);
    source->playOneShot(flatClip(0.2, 0.25f, "blip2"));
    t->frames(1);
    EXPECT_EQ(backend->lastVoices().size(), 3u);
    // Voices are summed: 0.5 for the clip, 0.125 and 0.25 for the one-shots, 0.875 in all.
    EXPECT_NEAR(backend->lastPeak(), 0.5f + 0.25f * 0.5f + 0.25f, 1e-6f);
    // Seven frames since the start are 0.117 s, past the first one-shot's 0.1 s but not the
    // second's 0.2 s. Six more make 0.217 s and end that one too.
    t->frames(6);  // 0.1 s
    EXPECT_EQ(source->oneShotCount(), 1u);
    t->frames(6);
    EXPECT_EQ(source->oneShotCount(), 0u);
    EXPECT_TRUE(source->isPlaying()) << "one-shots leave the clip alone";
}

TEST_F(AudioSourceTest, MuteVolumeAndListenerVolumeScaleWhatIsHeard) {
    struct Case {
        bool mute;
        float volume, listener;
        float gain;
        const char* why;
    };
    const Case cases[] = {
        {false, 1, 1, 1, "full"},
        {false, 0.5f, 1, 0.5f, "source volume"},
        {false, 0.5f, 0.5f, 0.25f, "listener volume multiplies"},
        {true, 1, 1, 0, "muted"},
        {false, 1, 0, 0, "listener at 0 silences everything"},
        {false, 3, 1, 1, "volume clamps to 1"},
        {false, -1, 1, 0, "volume clamps to 0"},
    };
    source->setLoop(true);
    // Played once for all the cases, so each one changes the gain of a sound that is already
    // running.
    source->play();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        source->setMute(c.mute);
        source->setVolume(c.volume);
        AudioListener::setVolume(c.listener);
        // The second frame runs wholly at the new gain, so its peak is the clip's level times that
        // gain: with both volumes at 0.5, 0.5 * 0.25 = 0.125.
        t->frames(2);  // the first mix glides from the previous gain
        // A muted source still hands over its voice, with a gain of 0, so its position keeps
        // moving.
        ASSERT_EQ(backend->lastVoices().size(), 1u);
        EXPECT_FLOAT_EQ(backend->lastVoices()[0].gain, c.gain);
        EXPECT_NEAR(backend->lastPeak(), 0.5f * c.gain, 1e-6f);
        EXPECT_TRUE(source->isPlaying()) << "muting does not stop playback";
    }
}

TEST_F(AudioSourceTest, ANewClipStopsTheOldOne) {
    auto other = flatClip(1.0, 0.1f, "other");
    source->play();
    t->frames(3);
    source->setClip(other);
    // Setting a clip stops playback and rewinds; the new clip is silent until play() is called.
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0);
    source->play();
    EXPECT_EQ(source->clip(), other);
    EXPECT_TRUE(source->isPlaying());
}

TEST(AudioListener, VolumeIsClampedAndBelongsToTheRunningEngine) {
    {
        // In a block of its own, so that this engine is gone before the next one is made.
        hvtest::TestEngine t;
        struct Case {
            float written, expected;
        };
        // Values outside 0 to 1 go to the nearer end, and a NaN, which has no nearer end, becomes
        // full volume.
        for (Case c :
             {Case{0.3f, 0.3f}, Case{-2, 0}, Case{7, 1}, Case{std::numeric_limits<float>::quiet_NaN(), 1}}) {
            AudioListener::setVolume(c.written);
            EXPECT_EQ(AudioListener::volume(), c.expected) << c.written;
        }
        // Any value but the default 1 would do; a reset during the scene load would then show up.
        AudioListener::setVolume(0);
        t.engine().scenes().registerScene("Next", [](Scene&) {});
        t.engine().scenes().load("Next");
        t.frames(1);
        EXPECT_EQ(AudioListener::volume(), 0.f) << "survives a scene load";
    }
    hvtest::TestEngine fresh;
    EXPECT_EQ(AudioListener::volume(), 1.f) << "a new engine starts at full volume";
}

TEST(AudioMixer, PitchReadsTheClipFaster) {
    std::vector<float> ramp(1000);
    // At 1000 samples a second, each sample's value is its own time in seconds, so the output
    // tells directly which part of the clip was read.
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 1000.f;
    auto clip = std::make_shared<AudioClip>("ramp", ramp, 1000);
    // Starts 0.1 s into the clip, at full gain and pitch 2, without looping.
    AudioVoice v{nullptr, 1, clip, 0.1, 1.f, 2.f, false};
    AudioMixer mixer;
    mixer.mix({v}, {}, 500, 1000);
    const auto& out = mixer.output();
    EXPECT_NEAR(out[0], 0.1f, 1e-5f);
    // Output is interleaved stereo, so this is the right channel of frame 100: 0.1 + 0.1 * 2 =
    // 0.3.
    EXPECT_NEAR(out[2 * 100 + 1], 0.3f, 1e-5f);  // 100 output samples = 0.2 s of clip at pitch 2
    // Frame 460 would read the clip at 0.1 + 0.46 * 2 = 1.02 s, but it ends at 1 s, which is
    // reached at frame 450.
    EXPECT_EQ(out[2 * 460], 0.f) << "past the end of a clip that does not loop";
}

}  // namespace
}  // namespace hv
