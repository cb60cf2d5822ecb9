// The SDL audio backend: seamless joins between mixes of unequal length,
// following a seek, and the choice of device or silence.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "TestEngine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioVoiceCursors.h"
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

AudioVoice voice(std::shared_ptr<const AudioClip> clip, double position, bool loop,
                 std::uint64_t serial = 1) {
    AudioVoice v;
    v.source = reinterpret_cast<const void*>(0x1);
    v.serial = serial;
    v.clip = std::move(clip);
    v.position = position;
    v.gain = 1;
    v.loop = loop;
    return v;
}

TEST(AudioVoiceCursors, EachMixCarriesOnWhereTheLastStopped) {
    auto clip = ramp(1000);  // one second
    AudioVoiceCursors cursors;
    std::vector<float> a, b;
    // The first mix runs 60 samples ahead; the source reports 16 ms later,
    // as a frame went by, but the sound must go on from sample 60.
    AudioMixer::mix(cursors.carryOn({voice(clip, 0.0, false)}, 60, kRate), a, 60, kRate);
    AudioMixer::mix(cursors.carryOn({voice(clip, 0.016, false)}, 10, kRate), b, 10, kRate);
    EXPECT_NEAR(a.back(), 0.059f, 1e-4f);
    EXPECT_NEAR(b.front(), 0.060f, 1e-4f) << "no jump back to the source's 16 ms";
}

TEST(AudioVoiceCursors, LoopsWrapAndSeeksAndNewPlaybacksFollowTheSource) {
    auto clip = ramp(100);  // 0.1 s loop
    AudioVoiceCursors cursors;
    std::vector<float> out;
    cursors.carryOn({voice(clip, 0.0, true)}, 150, kRate);  // one and a half turns
    AudioMixer::mix(cursors.carryOn({voice(clip, 0.02, true)}, 1, kRate), out, 1, kRate);
    EXPECT_NEAR(out[0], 0.5f, 1e-4f) << "a looping sound carries on modulo its length";

    auto longClip = ramp(1000);
    AudioVoiceCursors seek;
    seek.carryOn({voice(longClip, 0.0, false)}, 50, kRate);
    AudioMixer::mix(seek.carryOn({voice(longClip, 0.7, false)}, 1, kRate), out, 1, kRate);
    EXPECT_NEAR(out[0], 0.7f, 1e-4f) << "moved on by more than kResync: a seek, followed";

    AudioMixer::mix(seek.carryOn({voice(longClip, 0.0, false, 2)}, 1, kRate), out, 1, kRate);
    EXPECT_NEAR(out[0], 0.0f, 1e-4f) << "a new serial is a new playback from its own start";
    EXPECT_EQ(seek.tracked(), 1u) << "the sound no longer heard is forgotten";
}

TEST(SdlAudioBackend, OpensTheDeviceAndKeepsItsQueueAtTheLatency) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto backend = SdlAudioBackend::open(error);
    unsetenv("SDL_AUDIODRIVER");
    if (!backend) GTEST_SKIP() << "SDL's dummy audio driver does not open: " << error;
    auto clip = std::make_shared<AudioClip>("loud", std::vector<float>(44100, 0.9f));
    // Two voices at 0.9 sum past full scale: the device gets a clipped 1.
    AudioVoice a = voice(clip, 0, true, 1), b = voice(clip, 0, true, 2);
    backend->mix({a, b}, 1 / 60.f);
    const auto target = std::size_t(SdlAudioBackend::kLatency * SdlAudioBackend::kSampleRate);
    ASSERT_EQ(backend->lastBuffer().size(), target) << "an empty queue is filled to the latency at once";
    EXPECT_FLOAT_EQ(backend->lastBuffer().front(), 1.f);
    EXPECT_LE(backend->queuedSamples(), target);
    backend->mix({a, b}, 1 / 60.f);
    EXPECT_LT(backend->lastBuffer().size(), target / 2)
        << "a full queue takes only what was played meanwhile";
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
