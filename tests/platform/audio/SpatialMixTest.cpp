// Sound in space and the mix as the recording backend hears it: panning,
// distance, Doppler, the buses and the limiter.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "TestEngine.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"

namespace hv {
namespace spatialmixtest {

constexpr int kRate = SilentAudioBackend::kSampleRate;

// A second of a sine at `hz` (a whole number of cycles, so it loops cleanly).
std::shared_ptr<AudioClip> tone(float hz, float level = 0.5f) {
    std::vector<float> s(kRate);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = level * float(std::sin(2 * M_PI * hz * double(i) / kRate));
    return std::make_shared<AudioClip>("tone", std::move(s));
}

struct Levels {
    double left = 0, right = 0;
};
// RMS of each channel of interleaved stereo from frame `from` to `to`.
Levels rms(const std::vector<float>& lr, std::size_t from = 0, std::size_t to = ~std::size_t(0)) {
    to = std::min(to, lr.size() / 2);
    Levels l;
    for (std::size_t i = from; i < to; ++i) {
        l.left += double(lr[2 * i]) * lr[2 * i];
        l.right += double(lr[2 * i + 1]) * lr[2 * i + 1];
    }
    double n = double(std::max<std::size_t>(1, to - from));
    return {std::sqrt(l.left / n), std::sqrt(l.right / n)};
}

// Frequency of the left channel between two frames, from its rising zero crossings.
double frequency(const std::vector<float>& lr, std::size_t from, std::size_t to) {
    int crossings = 0;
    for (std::size_t i = from + 1; i < to; ++i)
        if (lr[2 * (i - 1)] < 0 && lr[2 * i] >= 0) ++crossings;
    return crossings * double(kRate) / double(to - from);
}

// Moves its object at a constant velocity in game time.
struct Mover : ComponentOf<Mover> {
    static constexpr const char* kTypeName = "Mover";
    Vec3 velocity;
    void update() override {
        Transform& t = gameObject().transform();
        t.setPosition(t.position() + velocity * Time::deltaTime());
    }
};

// A camera at the origin looking along +Z (so +X is its right), a spatial
// source, and the recording backend.
class SpatialMix : public ::testing::Test {
protected:
    void build(Vec3 at, std::shared_ptr<AudioClip> clip) {
        t.reset();
        t = std::make_unique<hvtest::TestEngine>([&](Scene& s) {
            s.createObject("camera").addComponent<Camera>();
            GameObject& o = s.createObject("speaker");
            o.transform().setPosition(at);
            source = &o.addComponent<AudioSource>(clip, true);
            source->setSpatial(true);
            source->setDistances(5, 200);
            mover = &o.addComponent<Mover>();
        });
        auto b = std::make_unique<SilentAudioBackend>();
        backend = b.get();
        t->engine().addBackend(std::move(b));
        t->frames(1);
        source->play();
    }
    Levels heardOver(int frames) {
        backend->record(true);
        t->frames(frames);
        backend->record(false);
        return rms(backend->recording().output);
    }
    std::unique_ptr<hvtest::TestEngine> t;
    AudioSource* source = nullptr;
    Mover* mover = nullptr;
    SilentAudioBackend* backend = nullptr;
};

TEST_F(SpatialMix, ASourceIsLouderInTheEarOnItsSide) {
    struct Case {
        Vec3 at;
        bool rightLouder, leftLouder;
        const char* why;
    };
    const Case cases[] = {
        {{10, 0, 0}, true, false, "to the right"},
        {{-10, 0, 0}, false, true, "to the left"},
        {{0, 0, 10}, false, false, "straight ahead: both ears alike"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        build(c.at, tone(440));
        Levels l = heardOver(10);
        EXPECT_GT(l.left + l.right, 0.05);
        EXPECT_EQ(l.right > 1.5 * l.left, c.rightLouder) << l.left << " / " << l.right;
        EXPECT_EQ(l.left > 1.5 * l.right, c.leftLouder) << l.left << " / " << l.right;
    }
}

TEST_F(SpatialMix, DistanceMakesASourceQuieterUntilItIsGone) {
    double last = 1e9;
    for (float d : {3.f, 10.f, 40.f, 150.f}) {
        build({0, 0, d}, tone(440));
        Levels l = heardOver(10);
        EXPECT_LT(l.left, last) << d << " m";
        last = l.left;
    }
    build({0, 0, 5}, tone(440));
    double atMin = heardOver(10).left;
    build({0, 0, 10}, tone(440));
    EXPECT_NEAR(heardOver(10).left, atMin / 2, atMin * 0.05) << "twice the distance, half the level";
    build({0, 0, 250}, tone(440));
    EXPECT_EQ(heardOver(10).left, 0.0) << "beyond its range";
}

TEST_F(SpatialMix, APassingCarsPitchFallsAsItPasses) {
    // 25 m/s (90 km/h) along a road 4 m in front of the ear, from 60 m on
    // the left to 60 m on the right.
    build({-60, 0, 4}, tone(400));
    mover->velocity = {25, 0, 0};
    backend->record(true);
    t->seconds(4.8f);
    const auto& out = backend->recording().output;
    const std::size_t second = kRate;
    double approaching = frequency(out, second / 2, second * 3 / 2);   // 47 to 22 m before
    double receding = frequency(out, second * 7 / 2, second * 9 / 2);  // 27 to 52 m past
    // The closing speed is nearly the car's speed: f * c / (c -+ v).
    EXPECT_NEAR(approaching, 400 * 343.0 / (343 - 25), 12);
    EXPECT_NEAR(receding, 400 * 343.0 / (343 + 25), 12);
    EXPECT_GT(approaching - receding, 40);
}

TEST_F(SpatialMix, UnplacedSourcesSoundTheSameAnywhere) {
    build({30, 0, 0}, tone(440));
    source->setSpatial(false);
    Levels l = heardOver(10);
    EXPECT_NEAR(l.left, l.right, 1e-6);
    EXPECT_NEAR(l.left, 0.5 / std::sqrt(2.0), 0.01) << "the clip's own level";
}

// Sources on each bus; each bus's volume scales it alone.
TEST(AudioBuses, EachBusVolumeScalesItsOwnSoundsAndTheLimiterKeepsThePeakDown) {
    std::array<AudioSource*, kAudioBuses> sources{};
    hvtest::TestEngine t([&](Scene& s) {
        for (std::size_t b = 0; b < kAudioBuses; ++b) {
            sources[b] =
                &s.createObject("bus" + std::to_string(b)).addComponent<AudioSource>(tone(220), true);
            sources[b]->setBus(AudioBus(b));
        }
    });
    auto owned = std::make_unique<SilentAudioBackend>();
    SilentAudioBackend* backend = owned.get();
    t.engine().addBackend(std::move(owned));
    t.frames(1);
    for (auto* s : sources) s->play();
    AudioListener::setBusVolume(AudioBus::Music, 0.25f);
    AudioListener::setBusVolume(AudioBus::Interface, 0);
    t.frames(2);
    backend->record(true);
    t.frames(10);
    const auto& rec = backend->recording();
    const double full = 0.5 / std::sqrt(2.0);
    EXPECT_NEAR(rms(rec.bus(AudioBus::Music)).left, 0.25 * full, 0.005);
    EXPECT_NEAR(rms(rec.bus(AudioBus::Effects)).left, full, 0.005);
    EXPECT_EQ(rms(rec.bus(AudioBus::Interface)).left, 0.0);

    // Twelve loud sounds at once would reach 6 x full scale.
    AudioListener::setBusVolume(AudioBus::Music, 1);
    AudioListener::setBusVolume(AudioBus::Interface, 1);
    for (int i = 0; i < 9; ++i) {
        auto& extra = t.scene().createObject("extra").addComponent<AudioSource>(tone(220), true);
        t.frames(1);
        extra.play();
    }
    backend->record(true);
    t.frames(30);
    float peak = 0;
    for (float s : backend->recording().output) peak = std::max(peak, std::fabs(s));
    EXPECT_LE(peak, AudioMixer::kCeiling + 1e-6f);
    EXPECT_GT(peak, 0.8f) << "limited, not silenced";
    EXPECT_FLOAT_EQ(AudioListener::busVolume(AudioBus::Effects), 1);
}

}  // namespace spatialmixtest
}  // namespace hv
