// The device's mix: seamless joins between mixes of unequal length,
// following a seek, and the choice of device or silence.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "TestEngine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/SdlAudioBackend.h"
#include "platform/audio/SilentAudioBackend.h"

namespace hv {
namespace {

constexpr int kRate = 1000;  // samples per second, to keep the numbers readable

// A clip whose sample i is i / n: its value tells where in it a mix is.
std::shared_ptr<const AudioClip> ramp(int n) {
    std::vector<float> s(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) s[std::size_t(i)] = float(i) / float(n);
    return std::make_shared<AudioClip>("ramp", std::move(s), kRate);
}

// At half gain, so that the ramp's values stay below the limiter's ceiling
// and a mix's left channel reads half the clip's value.
AudioVoice voice(std::shared_ptr<const AudioClip> clip, double position, bool loop,
                 std::uint64_t serial = 1) {
    AudioVoice v;
    v.source = reinterpret_cast<const void*>(0x1);
    v.serial = serial;
    v.clip = std::move(clip);
    v.position = position;
    v.gain = 0.5f;
    v.loop = loop;
    return v;
}

// The clip's value at stereo frame `i` of the mixer's last output.
float heard(const AudioMixer& m, std::size_t i) { return 2 * m.output()[2 * i]; }

TEST(AudioMixerCarryOn, EachMixCarriesOnWhereTheLastStopped) {
    auto clip = ramp(1000);  // one second
    AudioMixer mixer;
    // The first mix runs 60 samples ahead; the source reports 16 ms later,
    // as a frame went by, but the sound must go on from sample 60.
    mixer.mix({voice(clip, 0.0, false)}, {}, 60, kRate);
    EXPECT_NEAR(heard(mixer, 59), 0.059f, 1e-4f);
    mixer.mix({voice(clip, 0.016, false)}, {}, 10, kRate);
    EXPECT_NEAR(heard(mixer, 0), 0.060f, 1e-4f) << "no jump back to the source's 16 ms";
}

TEST(AudioMixerCarryOn, LoopsWrapAndSeeksAndNewPlaybacksFollowTheSource) {
    auto clip = ramp(100);  // 0.1 s loop
    AudioMixer mixer;
    mixer.mix({voice(clip, 0.0, true)}, {}, 150, kRate);  // one and a half turns
    mixer.mix({voice(clip, 0.02, true)}, {}, 1, kRate);
    EXPECT_NEAR(heard(mixer, 0), 0.5f, 1e-4f) << "a looping sound carries on modulo its length";

    auto longClip = ramp(1000);
    AudioMixer seek;
    seek.mix({voice(longClip, 0.0, false)}, {}, 50, kRate);
    seek.mix({voice(longClip, 0.9, false)}, {}, 1, kRate);
    EXPECT_NEAR(heard(seek, 0), 0.9f, 1e-4f) << "moved on by more than kSeek: a seek, followed";

    seek.mix({voice(longClip, 0.0, false, 2)}, {}, 1, kRate);
    EXPECT_NEAR(heard(seek, 0), 0.0f, 1e-4f) << "a new serial is a new playback from its own start";
    EXPECT_EQ(seek.tracked(), 1u) << "the sound no longer heard is forgotten";
}

TEST(SdlAudioBackend, OpensTheDeviceAndKeepsItsQueueAtTheLatency) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = SdlAudioBackend::open(error);
    unsetenv("SDL_AUDIODRIVER");
    if (!backend) GTEST_SKIP() << "SDL's dummy audio driver does not open: " << error;
    auto clip = std::make_shared<AudioClip>("loud", std::vector<float>(44100, 1.8f));
    // Two voices at 0.9 sum past full scale: the limiter holds them at its ceiling.
    AudioVoice a = voice(clip, 0, true, 1), b = voice(clip, 0, true, 2);
    backend->mix({a, b}, {}, 1 / 60.f);
    const auto target = std::size_t(SdlAudioBackend::kLatency * SdlAudioBackend::kSampleRate);
    ASSERT_EQ(backend->lastBuffer().size(), 2 * target) << "an empty queue is filled to the latency at once";
    EXPECT_FLOAT_EQ(backend->lastBuffer().front(), AudioMixer::kCeiling);
    EXPECT_LE(backend->queuedFrames(), target);
    backend->mix({a, b}, {}, 1 / 60.f);
    EXPECT_LT(backend->lastBuffer().size(), target) << "a full queue takes only what was played meanwhile";
}

TEST(SdlAudioBackend, WithoutADeviceTheGamePlaysSilently) {
    hvtest::TestEngine t;
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    auto backend = SdlAudioBackend::openOrSilent();
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_NE(dynamic_cast<SilentAudioBackend*>(backend.get()), nullptr);
    EXPECT_NE(t.logText().find("the game plays silently"), std::string::npos) << t.logText();
}

}  // namespace
}  // namespace hv
