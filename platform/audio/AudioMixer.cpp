/*
 * Turns the playing voices into one block of limited stereo samples. gather() and ear() read the
 * scene; mix() then places each voice, adds it to its bus through mixVoice(), ramps and sums the
 * buses into m_out and ends with limit(). Positions, placements, bus gains and the limiter's gain
 * carry over between blocks, so that levels glide and a sound runs on from one block to the next;
 * blocks must therefore be mixed in playing order.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/Camera.h"

namespace hv {

std::vector<AudioVoice> AudioMixer::gather(const Scene& scene) {
    std::vector<AudioVoice> voices;
    for (AudioSource* s : scene.findObjectsOfType<AudioSource>())
        if (s->enabled()) s->collectVoices(voices);
    return voices;
}

AudioEar AudioMixer::ear(const Scene& scene) {
    AudioEar e;
    auto cameras = Camera::drawOrder(scene);
    // Searched from the last drawn, so of several full-view perspective cameras the one drawn last
    // is the ear.
    for (auto it = cameras.rbegin(); it != cameras.rend(); ++it) {
        const Camera& c = **it;
        Camera::Viewport v = c.viewport();
        if (c.orthographic() || v.width < 0.99f || v.height < 0.99f) continue;  // maps, corner views
        const Transform& t = c.gameObject().transform();
        e.present = true;
        e.position = t.position();
        e.right = t.right();
        break;
    }
    return e;
}

AudioMixer::Placement AudioMixer::place(const AudioVoice& v, const AudioEar& ear) {
    if (!v.spatial || !ear.present) return {v.gain, v.gain, 1};
    Vec3 toSource = v.worldPosition - ear.position;
    float d = toSource.length();
    if (d >= v.maxDistance) return {0, 0, 1};
    // Inverse distance beyond minDistance (as a point source in open air),
    // faded out over the last fifth of the range so it ends in silence.
    float g = v.minDistance / std::max(v.minDistance, d);
    float fadeFrom = 0.8f * v.maxDistance;
    // With maxDistance 50 the fade starts at 40, and at 45 it halves the gain.
    if (d > fadeFrom) g *= (v.maxDistance - d) / (v.maxDistance - fadeFrom);
    g *= v.gain;

    Placement p{g, g, 1};
    if (d > 1e-3f) {
        Vec3 dir = toSource * (1.f / d);
        // Close by, a sound surrounds the ear rather than coming from a side.
        float side = std::clamp(Vec3::dot(dir, ear.right), -1.f, 1.f) * std::min(1.f, d / 1.5f);
        // A distant sound fully to the right keeps g on the right and leaves g * kFarEar on the
        // left.
        p.left = g * (side > 0 ? 1 - (1 - kFarEar) * side : 1.f);
        p.right = g * (side < 0 ? 1 + (1 - kFarEar) * side : 1.f);
        // Speeds towards each other along the line between them.
        const float cap = 0.5f * kSpeedOfSound;
        // dir points from ear to source, so an approaching source has a negative dot product. The
        // cap keeps the divisor at half the speed of sound or more. A source closing at a tenth of
        // the speed of sound on a still ear gives 1 / 0.9, about 1.11.
        float sourceCloses = std::clamp(-Vec3::dot(v.velocity, dir), -cap, cap);
        float earRecedes = std::clamp(-Vec3::dot(ear.velocity, dir), -cap, cap);
        p.doppler = std::clamp((kSpeedOfSound - earRecedes) / (kSpeedOfSound - sourceCloses), kMinDoppler,
                               kMaxDoppler);
    }
    return p;
}

void AudioMixer::mix(const std::vector<AudioVoice>& voices, const AudioEar& ear, std::size_t frames,
                     int sampleRate) {
    // Cleared before the early return, so a sample rate of 0 or less yields silence rather than
    // the previous block.
    for (auto& b : m_buses) b.assign(frames * 2, 0.f);
    m_out.assign(frames * 2, 0.f);
    if (sampleRate <= 0) return;
    const double seconds = double(frames) / sampleRate;
    std::map<Key, Sound> next;
    for (const AudioVoice& v : voices) {
        if (!v.clip) continue;
        Key key{v.source, v.serial};
        const double length = v.clip->length();
        Placement to = place(v, ear);
        Placement from = to;
        double position = v.position;
        if (auto it = m_sounds.find(key); it != m_sounds.end()) {
            from = it->second.placed;
            double moved = v.position - it->second.reported;
            // Takes the shortest way round the loop: with length 10, going from 9.9 to 0.1 is a
            // move of 0.2, not -9.8.
            if (v.loop && length > 0) moved = std::remainder(moved, length);
            // The reported position need not advance by exactly one block of samples. A small
            // forward move therefore continues from where the last block ended; a larger or
            // backward one is a seek and takes the reported position.
            if (moved >= 0 && moved <= kSeek) position = it->second.end;
        }
        // The mean of both Doppler factors follows the glide in mixVoice(), so the stored end
        // agrees closely with the samples read.
        const double rate = v.clip->stream() ? 1.0 : double(v.pitch) * 0.5 * (from.doppler + to.doppler);
        double end = position + rate * seconds;
        if (v.loop && length > 0) end = std::fmod(end, length);
        // Stored before the silence test, so an inaudible sound keeps its place. Sounds not stored
        // in this block are forgotten when next replaces m_sounds.
        next[key] = {end, v.position, to};
        if (std::max({from.left, from.right, to.left, to.right}) <= 0) continue;
        mixVoice(v, position, from, to, frames, sampleRate, m_buses[std::size_t(v.bus)].data());
    }
    m_sounds = std::move(next);

    for (std::size_t b = 0; b < kAudioBuses; ++b) {
        float target = AudioListener::busVolume(AudioBus(b));
        // A negative gain marks a bus with no earlier level, which starts at its target without a
        // ramp.
        float start = m_busGains[b] < 0 ? target : m_busGains[b];
        m_busGains[b] = target;
        std::vector<float>& bus = m_buses[b];
        const float step = frames ? (target - start) / float(frames) : 0;
        for (std::size_t i = 0; i < frames; ++i) {
            float g = start + step * float(i);
            bus[2 * i] *= g;
            bus[2 * i + 1] *= g;
            m_out[2 * i] += bus[2 * i];
            m_out[2 * i + 1] += bus[2 * i + 1];
        }
    }
    limit(sampleRate);
}

void AudioMixer::mixVoice(const AudioVoice& v, double position, const Placement& from, const Placement& to,
                          std::size_t frames, int sampleRate, float* out) {
    const float invFrames = frames ? 1.f / float(frames) : 0.f;
    const float dl = (to.left - from.left) * invFrames, dr = (to.right - from.right) * invFrames;
    float gl = from.left, gr = from.right;

    if (AudioStream* stream = v.clip->stream()) {
        // Streams play at their own rate: music is neither pitched nor placed.
        m_scratch.assign(frames * 2, 0.f);
        const double length = stream->length();
        std::size_t done = 0;
        double at = position;
        while (done < frames) {
            std::size_t n = frames - done;
            if (length > 0 && at + double(n) / sampleRate > length) {
                // Reads only up to the stream's end: with 0.01 s left at 44100 Hz that is 441
                // frames, and a looping voice fills the rest from the start.
                n = std::size_t(std::max(0.0, (length - at) * sampleRate));
                if (n == 0 && !v.loop) break;
            }
            if (n > 0) stream->read(at, m_scratch.data() + 2 * done, n, sampleRate);
            done += n;
            at += double(n) / sampleRate;
            if (done < frames) {
                if (!v.loop) break;
                at = 0;
            }
        }
        for (std::size_t i = 0; i < frames; ++i, gl += dl, gr += dr) {
            out[2 * i] += gl * m_scratch[2 * i];
            out[2 * i + 1] += gr * m_scratch[2 * i + 1];
        }
        return;
    }

    const std::vector<float>& s = v.clip->samples();
    const std::size_t n = s.size();
    if (n == 0) return;
    const double clipRate = v.clip->sampleRate();
    double at = position * clipRate;  // in clip samples
    if (v.loop) {
        at = std::fmod(at, double(n));
        if (at < 0) at += double(n);
    }
    // The read step glides with the Doppler factor like the gains.
    double step = double(v.pitch) * from.doppler * clipRate / sampleRate;
    const double stepEnd = double(v.pitch) * to.doppler * clipRate / sampleRate;
    const double dstep = (stepEnd - step) * invFrames;
    for (std::size_t i = 0; i < frames; ++i) {
        if (at >= double(n)) {
            if (!v.loop) break;
            // Takes off whole lengths at once, as a large step over a short clip can pass the end
            // more than once.
            at -= double(n) * std::floor(at / double(n));
        }
        std::size_t k = std::size_t(at);
        float frac = float(at - double(k));
        std::size_t k1 = k + 1 < n ? k + 1 : (v.loop ? 0 : k);
        float x = s[k] + (s[k1] - s[k]) * frac;
        out[2 * i] += gl * x;
        out[2 * i + 1] += gr * x;
        gl += dl;
        gr += dr;
        at += step;
        step += dstep;
    }
}

void AudioMixer::limit(int sampleRate) {
    // Instant attack: the gain drops to exactly what keeps this sample below
    // the ceiling; it recovers smoothly, so short peaks duck the mix without
    // distorting it.
    const float recover = 1.f - std::exp(-1.f / (kLimiterRelease * float(sampleRate)));
    float g = m_limiter;
    for (std::size_t i = 0; i + 1 < m_out.size(); i += 2) {
        g += (1.f - g) * recover;
        float peak = std::max(std::fabs(m_out[i]), std::fabs(m_out[i + 1]));
        // Comes after the recovery step so that the ceiling holds for this very sample; both
        // channels share the gain, which keeps the stereo balance.
        if (peak * g > kCeiling) g = kCeiling / peak;
        m_out[i] *= g;
        m_out[i + 1] *= g;
    }
    m_limiter = g;
}

}  // namespace hv
