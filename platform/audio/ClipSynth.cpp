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

// A one-pole low-pass run twice round a loop, so that its state at the
// start matches its state at the end: filtered noise that loops seamlessly.
void lowPassLoop(std::vector<float>& s, float hz) {
    const float a = 1.f - std::exp(-2.f * float(M_PI) * hz / kRate);
    float y = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (float& v : s) {
            y += a * (v - y);
            if (pass == 1) v = y;
        }
}
void highPassLoop(std::vector<float>& s, float hz) {
    std::vector<float> low = s;
    lowPassLoop(low, hz);
    for (std::size_t i = 0; i < s.size(); ++i) s[i] -= low[i];
}
void normalise(std::vector<float>& s, float peak) {
    float m = 0;
    for (float v : s) m = std::max(m, std::fabs(v));
    if (m > 0)
        for (float& v : s) v *= peak / m;
}
std::vector<float> noise(std::size_t n, std::uint32_t seed) {
    Lcg r;
    r.state = seed;
    std::vector<float> s(n);
    for (float& v : s) v = r.next();
    return s;
}
// A damped sine (a struck mode) added into `out` from `start`, wrapping
// round when `wrap` (for loops).
void addMode(std::vector<float>& out, std::size_t start, double hz, float gain, double decaySeconds,
             bool wrap) {
    const std::size_t n = std::min(out.size(), samplesFor(decaySeconds * 7));
    const float decay = std::exp(-1.f / float(decaySeconds * kRate));
    float env = gain;
    Phase p(hz);
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t at = start + i;
        if (at >= out.size()) {
            if (!wrap) break;
            at %= out.size();
        }
        out[at] += env * sine(p.next());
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
    // An air horn: three reeds a little out of tune with each other, a
    // quick swell and a short fade, brassy but with the top rolled off.
    std::vector<float> s(samplesFor(0.8));
    Phase a(277.2), b(349.2), c(415.3), a2(278.4), low(138.6);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        float env = float(std::min(1.0, t / 0.035) * std::min(1.0, (0.8 - t) / 0.12));
        s[i] = env * (0.3f * saw(a.next()) + 0.25f * saw(b.next()) + 0.22f * saw(c.next()) +
                      0.15f * saw(a2.next()) + 0.2f * square(low.next(), 0.4f));
    }
    lowPassLoop(s, 2600.f);
    fadeEnds(s, 0.01);
    normalise(s, 0.75f);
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

namespace {
// One engine layer: each firing is a struck exhaust resonance at `modes`
// (hz relative to the firing rate where below 20, else absolute), louder
// or softer by cylinder as the roughness says; the firing rate is a whole
// number of hertz so a one-second loop holds whole cycles.
std::vector<float> engineLayer(const EngineTone& tone, const std::array<double, 3>& modes,
                               const std::array<float, 3>& gains, double decay, float noiseShare,
                               std::uint32_t seed) {
    const int firing = std::max(10, int(std::lround(tone.baseRpm / 60.0 * tone.cylinders / 2.0)));
    std::vector<float> s(kRate);
    Lcg r;
    r.state = seed;
    std::vector<float> cylinderGain(std::size_t(std::max(1, tone.cylinders)));
    for (float& g : cylinderGain) g = 1.f + tone.roughness * 0.45f * r.next();
    for (int k = 0; k < firing; ++k) {
        std::size_t at = std::size_t(double(k) * kRate / firing);
        float g = cylinderGain[std::size_t(k) % cylinderGain.size()];
        for (std::size_t m = 0; m < modes.size(); ++m) {
            double hz = modes[m] < 20 ? modes[m] * firing : modes[m];
            addMode(s, at, hz, g * gains[m], decay, true);
        }
    }
    if (noiseShare > 0) {
        // Combustion rasp: noise gated by the firing pulses.
        std::vector<float> n = noise(s.size(), seed ^ 0x5bd1e995u);
        lowPassLoop(n, 2500.f);
        highPassLoop(n, 300.f);
        Phase gate(firing);
        for (std::size_t i = 0; i < s.size(); ++i) {
            float u = gate.next();
            float pulse = std::exp(-u * 7.f);
            s[i] += noiseShare * pulse * n[i] * 3.f;
        }
    }
    // The firing fundamental itself, felt more than heard.
    Phase fundamental(firing), half(firing / 2.0);
    const float rough = tone.roughness * 0.25f;
    for (float& v : s) v += 0.35f * sine(fundamental.next()) + rough * sine(half.next());
    return s;
}
}  // namespace

std::shared_ptr<AudioClip> ClipSynth::engineIdle(const std::string& name, const EngineTone& tone) {
    const double body = 70 + 60 * tone.brightness;  // exhaust pipe's low resonance, Hz
    auto s = engineLayer(tone, {2.0, body, 2.2 * body}, {0.5f, 1.f, 0.35f + 0.3f * tone.brightness}, 0.012,
                         0.08f, 0x1234567u + std::uint32_t(tone.cylinders));
    lowPassLoop(s, 900.f + 900.f * tone.brightness);
    normalise(s, 0.7f);
    return std::make_shared<AudioClip>(name, std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::engineLoad(const std::string& name, const EngineTone& tone) {
    const double bark = 220 + 260 * tone.brightness;
    auto s = engineLayer(tone, {3.0, bark, 2.7 * bark}, {0.6f, 1.f, 0.5f}, 0.008, 0.35f,
                         0x7654321u + std::uint32_t(tone.cylinders));
    lowPassLoop(s, 2200.f + 1800.f * tone.brightness);
    normalise(s, 0.7f);
    return std::make_shared<AudioClip>(name, std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::tyreSqueal() {
    // A rubber howl that wavers in pitch (whole cycles of the waver and of
    // each partial across the second), over scrubbing noise.
    std::vector<float> s(kRate);
    std::vector<float> n = noise(s.size(), 0x9e3779b9u);
    lowPassLoop(n, 3000.f);
    highPassLoop(n, 700.f);
    double phase1 = 0, phase2 = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        double wob = std::sin(2 * M_PI * 7 * t) * 0.6 + std::sin(2 * M_PI * 3 * t) * 0.4;
        phase1 += (1150 + 60 * wob) / kRate;
        phase2 += (2300 + 120 * wob) / kRate;
        s[i] = 0.5f * sine(float(phase1 - std::floor(phase1))) +
               0.2f * sine(float(phase2 - std::floor(phase2))) + 0.9f * n[i];
    }
    normalise(s, 0.6f);
    return std::make_shared<AudioClip>("tyreSqueal", std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::brakeHiss() {
    // A sharp release that settles into a fading hiss, high in pitch.
    std::vector<float> s = noise(samplesFor(1.1), 0x2545f491u);
    highPassLoop(s, 2500.f);
    lowPassLoop(s, 9000.f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        float env =
            float(std::min(1.0, t / 0.015) * (0.35 + 0.65 * std::exp(-t / 0.08)) * std::exp(-t / 0.45));
        s[i] *= env;
    }
    fadeEnds(s, 0.01);
    normalise(s, 0.6f);
    return std::make_shared<AudioClip>("brakeHiss", std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::reverseBeep() {
    std::vector<float> s(kRate);
    std::vector<float> beep(samplesFor(0.45));
    Phase tone(1000), over(3000);
    for (float& v : beep) v = 0.4f * square(tone.next()) * 0.7f + 0.1f * sine(over.next());
    lowPassLoop(beep, 4000.f);
    fadeEnds(beep, 0.006);
    std::copy(beep.begin(), beep.end(), s.begin());
    return std::make_shared<AudioClip>("reverseBeep", std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::wind() {
    // Rushing air: low noise with slow gusts (whole gust cycles per loop).
    std::vector<float> s = noise(samplesFor(2.0), 0x68e31da4u);
    std::vector<float> hi = s;
    lowPassLoop(s, 350.f);
    lowPassLoop(hi, 1500.f);
    highPassLoop(hi, 500.f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        float gust = float(0.75 + 0.25 * std::sin(2 * M_PI * 0.5 * t) + 0.1 * std::sin(2 * M_PI * 1.5 * t));
        s[i] = gust * (s[i] * 2.5f + hi[i] * 0.6f);
    }
    normalise(s, 0.6f);
    return std::make_shared<AudioClip>("wind", std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::rain() {
    // A wash of fine noise with drops pattering on it.
    std::vector<float> s = noise(samplesFor(2.0), 0x1b873593u);
    lowPassLoop(s, 5000.f);
    highPassLoop(s, 400.f);
    for (float& v : s) v *= 0.5f;
    Lcg r;
    r.state = 0xcc9e2d51u;
    for (int d = 0; d < 260; ++d) {
        std::size_t at = std::size_t((r.next() * 0.5f + 0.5f) * float(s.size() - 1));
        float hz = 1800.f + 2200.f * (r.next() * 0.5f + 0.5f);
        addMode(s, at, hz, 0.25f + 0.2f * r.next(), 0.004, true);
    }
    normalise(s, 0.55f);
    return std::make_shared<AudioClip>("rain", std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::splash() {
    std::vector<float> s = noise(samplesFor(1.2), 0x85ebca6bu);
    lowPassLoop(s, 2500.f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        s[i] *= float(std::min(1.0, t / 0.02) * std::exp(-t / 0.3));
    }
    addMode(s, 0, 70, 0.8f, 0.12, false);  // the body hitting the water
    Lcg r;
    r.state = 0xc2b2ae35u;
    for (int d = 0; d < 40; ++d) {  // droplets falling back
        double t = 0.15 + 0.9 * (r.next() * 0.5 + 0.5);
        addMode(s, samplesFor(t), 600 + 900 * (r.next() * 0.5 + 0.5), 0.15f * float(1.2 - t), 0.01, false);
    }
    fadeEnds(s, 0.01);
    normalise(s, 0.7f);
    return std::make_shared<AudioClip>("splash", std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::pump() {
    std::vector<float> s(kRate);
    std::vector<float> flow = noise(s.size(), 0x27d4eb2fu);
    lowPassLoop(flow, 900.f);
    Phase hum(100), hum2(200), wobble(6);
    for (std::size_t i = 0; i < s.size(); ++i) {
        float w = 0.7f + 0.3f * sine(wobble.next());
        s[i] = 0.3f * sine(hum.next()) + 0.15f * triangle(hum2.next()) + 1.2f * w * flow[i];
    }
    normalise(s, 0.5f);
    return std::make_shared<AudioClip>("pump", std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::knock() {
    std::vector<float> s(samplesFor(0.18));
    addMode(s, 0, 180, 0.8f, 0.025, false);
    addMode(s, 0, 410, 0.5f, 0.015, false);
    addMode(s, 0, 1130, 0.25f, 0.006, false);
    std::vector<float> click = noise(samplesFor(0.006), 0x165667b1u);
    for (std::size_t i = 0; i < click.size(); ++i)
        s[i] += 0.4f * click[i] * (1.f - float(i) / float(click.size()));
    fadeEnds(s, 0.002);
    normalise(s, 0.7f);
    return std::make_shared<AudioClip>("knock", std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::crash() {
    // Steel panels: a heavy thud with inharmonic ringing and a burst of grit.
    std::vector<float> s = noise(samplesFor(0.6), 0xd3a2646cu);
    lowPassLoop(s, 4000.f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        double t = double(i) / kRate;
        s[i] *= 0.6f * float(std::exp(-t / 0.06));
    }
    const double modes[] = {62, 143, 317, 523, 871, 1377};
    const double decays[] = {0.12, 0.09, 0.12, 0.08, 0.06, 0.04};
    for (std::size_t m = 0; m < 6; ++m) addMode(s, 0, modes[m], m == 0 ? 1.f : 0.35f, decays[m], false);
    fadeEnds(s, 0.003);
    normalise(s, 0.8f);
    return std::make_shared<AudioClip>("crash", std::move(s));
}

std::shared_ptr<AudioClip> ClipSynth::beep() {
    // Two bell-like notes a fourth apart, each with a soft overtone.
    std::vector<float> s(samplesFor(0.45));
    addMode(s, 0, 1318.5, 0.5f, 0.08, false);
    addMode(s, 0, 2637.0, 0.12f, 0.03, false);
    addMode(s, samplesFor(0.12), 1760.0, 0.55f, 0.1, false);
    addMode(s, samplesFor(0.12), 3520.0, 0.12f, 0.035, false);
    fadeEnds(s, 0.003);
    normalise(s, 0.5f);
    return std::make_shared<AudioClip>("beep", std::move(s));
}

}  // namespace hv
