// The mix as a player hears it, and what it costs.
//
// MixCareerLevel7: 30 s of career level 7 driven along its route with the
// music on (FluidSynth with the soundfont when installed, as in a window),
// the horn sounded every 6 s, 20 traffic cars on the roads. Reports each bus's RMS, the output's peak, the
// engine's and the horn's RMS (each mixed alone from the same voices, the
// horn over the time it sounds), and the mixing cost per second of audio.
// Targets: peak below full scale, horn RMS at most twice the music's,
// engine RMS at least half the music's.
//
// Mix32Sources: 31 spatial loops moving round the ear plus one streamed
// piece, 10 s of audio; the cost per second of audio as a share of one core
// (target: under 2 %).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "bench/GameplayRig.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/audio/ClipSynth.h"
#include "platform/audio/MusicSynth.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "play/GameManager.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRate = hv::SilentAudioBackend::kSampleRate;

// The recording backend, timing its own mixes.
class TimedBackend : public hv::SilentAudioBackend {
public:
    double seconds = 0;
    std::size_t mostVoices = 0;
    void mix(const std::vector<hv::AudioVoice>& voices, const hv::AudioEar& ear, float dt) override {
        auto t0 = Clock::now();
        SilentAudioBackend::mix(voices, ear, dt);
        seconds += std::chrono::duration<double>(Clock::now() - t0).count();
        mostVoices = std::max(mostVoices, voices.size());
    }
};

double rms(const std::vector<float>& v) {
    double s = 0;
    for (float x : v) s += double(x) * x;
    return v.empty() ? 0 : std::sqrt(s / double(v.size()));
}

// Mixes the voices of some sources alone, as the backend heard them.
struct Solo {
    hv::AudioMixer mixer;
    std::vector<float> heard;
    template <class Pick>
    void add(const TimedBackend& b, std::size_t frames, Pick pick, bool onlyWhilePlaying) {
        std::vector<hv::AudioVoice> mine;
        for (const auto& v : b.lastVoices())
            if (pick(v)) mine.push_back(v);
        mixer.mix(mine, b.lastEar(), frames, kRate);
        if (!mine.empty() || !onlyWhilePlaying)
            heard.insert(heard.end(), mixer.output().begin(), mixer.output().end());
    }
};

const void* sourceNamed(hv::GameObject* truck, const char* name) {
    hv::GameObject* o = truck ? truck->find(name) : nullptr;
    return o ? o->getComponent<hv::AudioSource>() : nullptr;
}

void BM_MixCareerLevel7(benchmark::State& state) {
    const bool fluid = hv::MusicSynth::loadNow();
    GameplayRig rig;
    rig.startCareer(7);
    auto owned = std::make_unique<TimedBackend>();
    TimedBackend* backend = owned.get();
    rig.engine().addBackend(std::move(owned));
    rig.beginDriving();
    rig.setTraffic(20);
    GameManager* gm = GameManager::gm;
    hv::GameObject* truck = gm ? gm->finalJeep : nullptr;
    const void* engineIdle = sourceNamed(truck, "engineSound");
    const void* engineLoad = sourceNamed(truck, "engineLoad");
    const void* horn = gm ? gm->horn : nullptr;

    Solo engine, honk;
    backend->seconds = 0;
    backend->record(true);
    const int frames = 30 * 60;
    const std::size_t perFrame = kRate / 60;
    for (auto _ : state) {
        for (int f = 0; f < frames && rig.playing(); ++f) {
            if (f % 360 == 60 && gm) gm->hornplay();
            rig.steer(9.f);
            rig.engine().frame(1.f / 60.f);
            engine.add(
                *backend, perFrame,
                [&](const hv::AudioVoice& v) { return v.source == engineIdle || v.source == engineLoad; },
                false);
            honk.add(
                *backend, perFrame, [&](const hv::AudioVoice& v) { return v.source == horn; }, true);
        }
    }
    const auto& rec = backend->recording();
    double audioSeconds = double(rec.output.size() / 2) / kRate;
    float peak = 0;
    for (float x : rec.output) peak = std::max(peak, std::fabs(x));
    const double music = rms(rec.bus(hv::AudioBus::Music));
    state.counters["music_rms"] = music;
    state.counters["effects_rms"] = rms(rec.bus(hv::AudioBus::Effects));
    state.counters["interface_rms"] = rms(rec.bus(hv::AudioBus::Interface));
    state.counters["output_rms"] = rms(rec.output);
    state.counters["engine_rms"] = rms(engine.heard);
    state.counters["horn_rms"] = rms(honk.heard);
    state.counters["peak"] = peak;
    state.counters["audio_s"] = audioSeconds;
    state.counters["mix_ms_per_s"] = audioSeconds > 0 ? backend->seconds * 1000 / audioSeconds : 0;
    state.counters["voices_max"] = double(backend->mostVoices);
    state.counters["fluidsynth"] = fluid ? 1 : 0;
    bool ok = peak < 1.f && rms(honk.heard) <= 2 * music && rms(engine.heard) >= 0.5 * music;
    state.SetLabel(std::string(ok ? "targets met" : "TARGETS MISSED") +
                   ": peak < 1, horn <= 2 x music, engine >= 0.5 x music");
}
BENCHMARK(BM_MixCareerLevel7)->Unit(benchmark::kMillisecond)->Iterations(1);

// Moves its object round a circle.
struct Circler : hv::ComponentOf<Circler> {
    static constexpr const char* kTypeName = "Circler";
    float radius = 20, speed = 1, angle = 0;
    void update() override {
        angle += speed * hv::Time::deltaTime();
        gameObject().transform().setPosition({radius * std::cos(angle), 0, radius * std::sin(angle)});
    }
};

void BM_Mix32Sources(benchmark::State& state) {
    hv::Engine::Options o;
    o.headless = true;
    hv::Engine engine(o);
    engine.scenes().registerScene("mix", [](hv::Scene& s) {
        s.createObject("ear").addComponent<hv::Camera>();
        const auto& lib = hv::ClipLibrary::builtin();
        auto& music = s.createObject("music").addComponent<hv::AudioSource>(lib.music().front(), true, true);
        music.setBus(hv::AudioBus::Music);
        const char* clips[] = {hv::ClipLibrary::kEngine, hv::ClipLibrary::kWind, hv::ClipLibrary::kTyreSqueal,
                               hv::ClipLibrary::kRain, hv::ClipLibrary::kPump};
        for (int i = 0; i < 31; ++i) {
            auto& obj = s.createObject("voice" + std::to_string(i));
            auto& src = obj.addComponent<hv::AudioSource>(lib.get(clips[i % 5]), true, true);
            src.setSpatial(true);
            src.setPitch(0.7f + 0.03f * float(i));
            auto& c = obj.addComponent<Circler>();
            c.radius = 5.f + float(i);
            c.speed = 0.5f + 0.1f * float(i % 7);
            c.angle = float(i);
        }
    });
    engine.scenes().load("mix");
    auto owned = std::make_unique<TimedBackend>();
    TimedBackend* backend = owned.get();
    engine.addBackend(std::move(owned));
    engine.frame(1.f / 60.f);
    backend->seconds = 0;
    const int frames = 10 * 60;
    for (auto _ : state)
        for (int f = 0; f < frames; ++f) engine.frame(1.f / 60.f);
    const double audioSeconds = frames / 60.0;
    state.counters["voices"] = double(backend->mostVoices);
    state.counters["mix_ms_per_s"] = backend->seconds * 1000 / audioSeconds;
    state.counters["core_percent"] = backend->seconds * 100 / audioSeconds;
    state.SetLabel("target: under 2 % of one core with 32 sources");
}
BENCHMARK(BM_Mix32Sources)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
