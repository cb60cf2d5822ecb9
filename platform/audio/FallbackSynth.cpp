/*
 * Turns notes into stereo samples with simple oscillators, one voice per note. begin() silences
 * the voices and sets the family, volume and pan of the score's channels, so it comes before that
 * score's notes. noteOn() copies those settings into a voice, noteOff() marks the voice as
 * released, and render() mixes what sample() makes of it. sample() switches a faded voice off,
 * which frees its slot for noteOn().
 */
#include "platform/audio/FallbackSynth.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace hv {
namespace {
constexpr double kSynthRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;
// Twelve keys make an octave around key 69 at 440 Hz, so key 57 gives 220 Hz.
double keyHz(int key) { return 440.0 * std::pow(2.0, (key - 69) / 12.0); }
// Steps the voice's generator, relying on unsigned 32-bit wrap-around, and scales the top 24 bits
// to -1 up to just below 1: 2^23 gives 0.
float noiseOf(std::uint32_t& s) {
    s = s * 1664525u + 1013904223u;
    return float(s >> 8) / float(1u << 23) - 1.f;
}
}  // namespace

// Channels that the score does not name keep their earlier settings.
void FallbackSynth::begin(const Score& score) {
    for (Voice& v : m_voices) v.on = false;
    for (const ScorePart& p : score.parts()) {
        Channel& c = m_channels[std::size_t(std::clamp(p.channel, 0, 15))];
        int g = p.program / 8;  // the General MIDI family
        // The drum test comes first, so channel 9 ignores its program. Elsewhere program 33 gives
        // 33 / 8 = 4, a bass.
        c.kind = p.channel == 9                   ? Kind::Drum
                 : g == 4                         ? Kind::Bass
                 : g == 3                         ? Kind::Pluck
                 : g == 10                        ? Kind::Lead
                 : (g == 6 || g == 11 || g == 12) ? Kind::Pad
                 : (g == 7 || g == 8)             ? Kind::Brass
                                                  : Kind::Keys;
        c.volume = float(p.volume) / 127.f;
        c.pan = float(p.pan) / 127.f;
    }
}

void FallbackSynth::noteOn(int channel, int key, int velocity) {
    const Channel& c = m_channels[std::size_t(std::clamp(channel, 0, 15))];
    // The first free slot ends the search. Until then v follows the lowest age, so with every slot
    // busy the note started earliest is cut off.
    Voice* v = &m_voices[0];
    for (Voice& cand : m_voices) {
        if (!cand.on) {
            v = &cand;
            break;
        }
        if (cand.age < v->age) v = &cand;
    }
    *v = Voice{};
    v->on = true;
    v->kind = c.kind;
    v->channel = channel;
    v->key = key;
    v->gain = c.volume * float(velocity) / 127.f * 0.3f;
    // Square roots keep left² + right² the same at every pan: 0.5 gives about 1 on both sides, 0
    // gives 1.41 and 0.
    v->left = std::sqrt(1.f - c.pan) * 1.41f;
    v->right = std::sqrt(c.pan) * 1.41f;
    v->step = keyHz(key) / kSynthRate;
    // Seeding from key and channel makes a repeated note draw the same noise.
    v->noise = std::uint32_t(key * 7919 + channel * 104729 + 1);
    v->age = ++m_started;
}

void FallbackSynth::noteOff(int channel, int key) {
    // A voice already released is passed over, so a second note-off does not restart its fade.
    for (Voice& v : m_voices)
        if (v.on && !v.released && v.channel == channel && v.key == key) {
            v.released = true;
            v.releasedAt = v.t;
        }
}

// Makes one sample and moves the voice's clock on: x is the raw wave, env its loudness over time.
// Drums return from within their case, so a note-off does not shorten them.
float FallbackSynth::sample(Voice& v) {
    const double t = v.t;
    v.t += 1.0 / kSynthRate;
    auto advance = [](double& ph, double step) {
        ph += step;
        if (ph >= 1) ph -= std::floor(ph);
        return ph;
    };
    float env = 1, x = 0;
    const float rel = v.released ? float(v.t - v.releasedAt) : 0.f;
    switch (v.kind) {
        case Kind::Drum: {
            float n = noiseOf(v.noise);
            switch (v.key) {
                case 35:
                case 36: {  // kick: a sine swept down
                    double hz = 45 + 90 * std::exp(-t * 30);
                    x = float(std::sin(kTwoPi * advance(v.phase, hz / kSynthRate))) * 1.6f;
                    env = float(std::exp(-t * 9));
                    break;
                }
                case 38:
                case 40:
                case 37:
                case 39:
                    x = 0.8f * n + 0.5f * float(std::sin(kTwoPi * advance(v.phase, 190 / kSynthRate)));
                    env = float(std::exp(-t * (v.key == 37 ? 40 : 18)));
                    break;
                case 42:
                case 44:
                case 46:
                case 70:
                case 54: {
                    v.filter += 0.6f * (n - v.filter);
                    x = (n - v.filter) * 0.7f;  // high-passed
                    env = float(std::exp(-t * (v.key == 46 ? 7 : 45)));
                    break;
                }
                case 49:
                case 51:
                case 57: {
                    v.filter += 0.5f * (n - v.filter);
                    x = (n - v.filter) * 0.5f;
                    env = float(std::exp(-t * (v.key == 51 ? 6 : 2.5)));
                    break;
                }
                default: {  // toms, cowbell and the rest: a pitched knock
                    // Key 45 starts at 180 Hz and settles at 120 Hz.
                    double hz = 60 + (v.key - 40) * 12 + 60 * std::exp(-t * 20);
                    x = float(std::sin(kTwoPi * advance(v.phase, hz / kSynthRate)));
                    env = float(std::exp(-t * 10));
                }
            }
            if (t > 2.5) v.on = false;
            return x * env * v.gain * 1.4f;
        }
        case Kind::Bass: {
            float u = float(advance(v.phase, v.step));
            float saw = 2 * u - 1;
            v.filter += 0.08f * (saw - v.filter);
            x = v.filter * 1.2f + 0.6f * float(std::sin(kTwoPi * u));
            env = float(std::min(1.0, t / 0.005) * (0.6 + 0.4 * std::exp(-t * 6)));
            break;
        }
        case Kind::Pluck: {
            float u = float(advance(v.phase, v.step));
            float saw = 2 * u - 1;
            // The filter follows the saw quickly at the start (0.45) and slowly later (0.05), so
            // the note begins bright and dulls as it rings.
            v.filter += float(0.05 + 0.4 * std::exp(-t * 8)) * (saw - v.filter);
            x = v.filter;
            env = float(std::min(1.0, t / 0.003) * std::exp(-t * 2.5));
            break;
        }
        case Kind::Lead: {
            // The vibrato, 0.4 % either way, grows over the first 0.3 s.
            double vib = 1 + 0.004 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3);
            float u = float(advance(v.phase, v.step * vib));
            float sq = u < 0.5f ? 1.f : -1.f;
            v.filter += 0.18f * (sq - v.filter);
            x = 0.6f * v.filter + 0.3f * float(std::sin(kTwoPi * u));
            env = float(std::min(1.0, t / 0.01));
            break;
        }
        case Kind::Pad: {
            // Two saws 0.6 % apart drift in and out of phase: at 440 Hz they beat about 2.6 times
            // a second.
            float a = float(advance(v.phase, v.step * 1.003)), b = float(advance(v.phase2, v.step * 0.997));
            float s2 = (2 * a - 1) + (2 * b - 1);
            v.filter += 0.05f * (s2 - v.filter);
            x = v.filter * 0.6f;
            env = float(std::min(1.0, t / 0.25));
            break;
        }
        case Kind::Brass: {
            float u = float(advance(v.phase, v.step));
            v.filter += float(0.05 + 0.15 * std::min(1.0, t / 0.06)) * ((2 * u - 1) - v.filter);
            x = v.filter;
            env = float(std::min(1.0, t / 0.04));
            break;
        }
        case Kind::Keys: {
            float u = float(advance(v.phase, v.step));
            x = float(std::sin(kTwoPi * u) + 0.3 * std::sin(2 * kTwoPi * u) * std::exp(-t * 4));
            env = float(std::min(1.0, t / 0.004) * std::exp(-t * 1.6));
            break;
        }
    }
    if (v.released) {
        const float releaseTime = v.kind == Kind::Pad ? 0.6f : 0.12f;
        // A straight fade on top of the envelope: 0.06 s after a 0.12 s release begins, half is
        // left.
        env *= std::max(0.f, 1.f - rel / releaseTime);
        if (rel >= releaseTime) v.on = false;
    }
    // The envelopes start from 0 at t = 0, so without the 0.1 s guard a new note would end on its
    // first sample.
    if (env < 1e-4f && t > 0.1) v.on = false;
    return x * env * v.gain;
}

void FallbackSynth::render(float* stereo, std::size_t frames) {
    std::fill(stereo, stereo + 2 * frames, 0.f);
    // Voices add onto the cleared buffer one after another; one that ends partway leaves the rest
    // of its frames untouched.
    for (Voice& v : m_voices) {
        for (std::size_t i = 0; i < frames && v.on; ++i) {
            float x = sample(v);
            stereo[2 * i] += x * v.left;
            stereo[2 * i + 1] += x * v.right;
        }
    }
}

}  // namespace hv
