#pragma once
// Mixes what a scene makes heard into stereo: the shared part of every
// audio backend.
//
// Each voice is read from its position at its pitch (linear resampling, so
// clips of other rates and pitch shifts cost the same), placed by the ear
// (distance, panning, Doppler for spatial voices), summed into its bus; the
// buses are scaled by their volumes and summed, and a peak limiter keeps the
// output below kCeiling, so nothing clips however many sounds pile up.
//
// Gains, pans and Doppler shifts glide across each mix from where the last
// mix of the same sound left them, so moving sources never click. Each sound
// also goes on from where its last mix stopped rather than from the position
// its source reports: a device mixes ahead of the frame by what its queue
// needs, and a Doppler shift reads a clip faster or slower than its source
// plays it. Only a jump of the source's own position (backwards, or ahead by
// more than kSeek seconds between two mixes) makes the sound follow it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/audio/AudioVoice.h"

namespace hv {

class Scene;

class AudioMixer {
public:
    static constexpr float kSpeedOfSound = 343.f;    // m/s
    static constexpr float kCeiling = 0.89f;         // about -1 dBFS
    static constexpr float kLimiterRelease = 0.25f;  // seconds to recover 1/e of a gain cut
    static constexpr double kSeek = 0.8;             // more than a stalled frame at the highest pitch
    static constexpr float kMinDoppler = 0.5f, kMaxDoppler = 2.f;
    // The far ear keeps this share of a sound panned fully to one side.
    static constexpr float kFarEar = 0.25f;

    // Voices of every enabled source on an active object, in scene order.
    static std::vector<AudioVoice> gather(const Scene& scene);
    // Where the scene is heard from: the camera drawn last over the whole
    // window (what the player sees); no ear when there is none. Velocity
    // is left to the caller, who knows the time between ears.
    static AudioEar ear(const Scene& scene);

    // How a voice is heard from `ear`: left and right gains (gain, distance
    // and pan together) and the pitch factor of the Doppler shift.
    struct Placement {
        float left = 0, right = 0, doppler = 1;
    };
    static Placement place(const AudioVoice& voice, const AudioEar& ear);

    // Mixes `frames` stereo frames at `sampleRate`. Non-looping voices fall
    // silent at their clip's end.
    void mix(const std::vector<AudioVoice>& voices, const AudioEar& ear, std::size_t frames, int sampleRate);

    // The last mix, interleaved left/right: the output after the limiter,
    // and each bus after its volume, before the limiter.
    const std::vector<float>& output() const { return m_out; }
    const std::vector<float>& bus(AudioBus b) const { return m_buses[std::size_t(b)]; }
    std::size_t tracked() const { return m_sounds.size(); }

private:
    struct Sound {            // one playback's state between mixes
        double end = 0;       // seconds into the clip where the last mix stopped
        double reported = 0;  // the source's position at that mix
        Placement placed;
    };
    using Key = std::pair<const void*, std::uint64_t>;

    void mixVoice(const AudioVoice& v, double position, const Placement& from, const Placement& to,
                  std::size_t frames, int sampleRate, float* out);
    void limit(int sampleRate);

    std::map<Key, Sound> m_sounds;
    std::array<std::vector<float>, kAudioBuses> m_buses;
    std::array<float, kAudioBuses> m_busGains{-1, -1, -1};  // last applied; -1 before the first mix
    std::vector<float> m_out, m_scratch;
    float m_limiter = 1;
};

}  // namespace hv
