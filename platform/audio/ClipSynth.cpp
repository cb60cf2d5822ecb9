#include "platform/audio/ClipSynth.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace hv {

namespace {

constexpr int kRate = AudioClip::kSampleRate;

// Cheap oscillators: a phase in cycles (0..1) that a Phase steps sample by
// sample, and waveforms of it. Generation runs at start-up, so no libm call
// per sample.
struct Phase {
    double at = 0, step;
    explicit Phase(double hz) : step(hz / kRate) {}
    float next() {
        float u = float(at);
        at += step;
        if (at >= 1) at -= 1;
        return u;
    }
};
float sine(float u) { return u < 0.5f ? 16.f * u * (0.5f - u) : -16.f * (u - 0.5f) * (1.f - u); }
float triangle(float u) { return u < 0.5f ? 4.f * u - 1.f : 3.f - 4.f * u; }
float square(float u, float duty = 0.5f) { return u < duty ? 1.f : -1.f; }
float saw(float u) { return 2.f * u - 1.f; }

// Equal temperament from A4 = 440 Hz; semitone 0 is A4.
double noteHz(int semitone) { return 440.0 * std::pow(2.0, semitone / 12.0); }

std::size_t samplesFor(double seconds) { return std::size_t(std::lround(seconds * kRate)); }

// A short fade at both ends so a one-shot starts and ends at silence.
void fadeEnds(std::vector<float>& s, double seconds) {
    std::size_t n = std::min(samplesFor(seconds), s.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        float g = float(i) / float(n);
        s[i] *= g;
        s[s.size() - 1 - i] *= g;
    }
}

struct Lcg {  // own noise source: the game's seeded Random stays untouched
    std::uint32_t state = 0x2468ace1u;
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1u << 23) - 1.f;
    }
};

struct Track {
    const char* name;
    double beat;              // seconds per beat
    std::array<int, 8> lead;  // semitones from A4, one per beat; 99 = rest
    std::array<int, 4> bass;  // semitones from A4, one per two beats
    int leadWave;             // 0 triangle, 1 square, 2 sine
};

constexpr int kRest = 99;
constexpr std::array<Track, ClipSynth::kMusicTracks> kTracks{{
    {"music1", 0.40, {0, 4, 7, 12, 7, 4, 2, kRest}, {-24, -19, -22, -17}, 0},
    {"music2", 0.36, {3, 3, 5, 7, 10, 7, 5, 0}, {-21, -21, -26, -23}, 1},
    {"music3", 0.45, {12, 11, 7, 9, 5, 4, 2, 4}, {-29, -24, -27, -22}, 2},
}};

// Adds a note with a quick attack and an exponential decay that reaches
// silence before `length` ends.
void addNote(std::vector<float>& out, std::size_t start, double length, double hz, float gain, int wave) {
    std::size_t n = samplesFor(length);
    std::size_t attack = samplesFor(0.005);
    float decay = std::pow(0.001f, 1.f / float(n));  // -60 dB over the note
    float env = 1;
    Phase phase(hz);
    for (std::size_t i = 0; i < n && start + i < out.size(); ++i) {
        float u = phase.next();
        float v = wave == 0 ? triangle(u) : wave == 1 ? 0.5f * square(u, 0.3f) : sine(u);
        float a = i < attack ? float(i) / float(attack) : 1.f;
        out[start + i] += v * gain * env * a;
        env *= decay;
    }
}

}  // namespace

std::shared_ptr<AudioClip> ClipSynth::engine() {
    // 55 Hz and its partials over exactly one second: whole cycles, so the
    // loop point is seamless. A 27.5 Hz swell gives the firing rhythm.
    std::vector<float> s(kRate);
    Phase p55(55), p110(110), p165(165), p27(27.5);
    for (float& v : s) {
        float body =
            0.55f * saw(p55.next()) + 0.25f * square(p110.next(), 0.4f) + 0.2f * triangle(p165.next());
        float swell = 0.75f + 0.25f * sine(p27.next());
        v = 0.45f * body * swell;
    }
    return std::make_shared<AudioClip>("engine", std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::horn() {
    std::vector<float> s(samplesFor(0.8));
    Phase low(311.1), high(392.0), growl(155.6);
    for (float& v : s)
        v = 0.27f * (square(low.next(), 0.45f) + square(high.next(), 0.45f)) + 0.1f * saw(growl.next());
    fadeEnds(s, 0.02);
    return std::make_shared<AudioClip>("horn", std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::music(int track) {
    if (track < 0 || track >= kMusicTracks) return nullptr;
    const Track& tr = kTracks[std::size_t(track)];
    std::vector<float> s(samplesFor(tr.beat * 8));
    for (std::size_t b = 0; b < tr.lead.size(); ++b)
        if (tr.lead[b] != kRest)
            addNote(s, samplesFor(tr.beat * double(b)), tr.beat * 0.95, noteHz(tr.lead[b]), 0.35f,
                    tr.leadWave);
    for (std::size_t b = 0; b < tr.bass.size(); ++b)
        addNote(s, samplesFor(tr.beat * 2 * double(b)), tr.beat * 1.9, noteHz(tr.bass[b]), 0.3f, 0);
    return std::make_shared<AudioClip>(tr.name, std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::warning() {
    std::vector<float> s(samplesFor(0.5));
    std::size_t beep = samplesFor(0.25);
    Phase tone(880);
    for (std::size_t i = 0; i < beep; ++i) s[i] = 0.35f * square(tone.next());
    std::vector<float> head(s.begin(), s.begin() + std::ptrdiff_t(beep));
    fadeEnds(head, 0.005);
    std::copy(head.begin(), head.end(), s.begin());
    return std::make_shared<AudioClip>("warning", std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::hit() {
    std::vector<float> s(samplesFor(0.3));
    Lcg noise;
    float env = 1;
    const float decay = std::pow(0.001f, 1.f / float(s.size()));
    Phase thump(90);
    for (std::size_t i = 0; i < s.size(); ++i) {
        thump.step = (90.0 - 40.0 * double(i) / double(s.size())) / kRate;  // falls as it dies away
        s[i] = env * (0.6f * sine(thump.next()) + 0.3f * noise.next());
        env *= decay;
    }
    fadeEnds(s, 0.002);
    return std::make_shared<AudioClip>("hit", std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::click() {
    std::vector<float> s(samplesFor(0.04));
    float env = 1;
    const float decay = std::pow(0.001f, 1.f / float(s.size()));
    Phase tick(1500);
    for (float& v : s) {
        v = 0.4f * env * triangle(tick.next());
        env *= decay;
    }
    fadeEnds(s, 0.001);
    return std::make_shared<AudioClip>("click", std::move(s));
}

}  // namespace hv
