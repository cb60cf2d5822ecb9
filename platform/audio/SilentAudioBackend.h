#pragma once
// The audio backend of headless runs: mixes each frame's voices exactly as
// a device would hear them, into buffers that no device plays, and keeps
// what it heard for inspection. While recording it also keeps every mix,
// the output and each bus apart, for tests and measurements.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace hv {

class SilentAudioBackend : public AudioBackend {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kMaxFrameSeconds = 0.25f;  // a stall mixes no more than this

    // What was mixed while recording: interleaved left/right at kSampleRate.
    struct Recording {
        std::vector<float> output;
        std::array<std::vector<float>, kAudioBuses> buses;
        const std::vector<float>& bus(AudioBus b) const { return buses[std::size_t(b)]; }
    };

    void mix(const std::vector<AudioVoice>& voices, const AudioEar& ear, float unscaledDt) override;

    const std::vector<AudioVoice>& lastVoices() const { return m_voices; }
    const AudioEar& lastEar() const { return m_ear; }
    // The mixed output of the last frame (interleaved stereo) and its
    // largest magnitude.
    const std::vector<float>& lastBuffer() const { return m_mixer.output(); }
    float lastPeak() const { return m_peak; }
    std::uint64_t framesMixed() const { return m_frames; }

    // Starts keeping every mix (dropping what an earlier recording kept).
    void record(bool on);
    const Recording& recording() const { return m_recording; }

private:
    AudioMixer m_mixer;
    std::vector<AudioVoice> m_voices;
    AudioEar m_ear;
    float m_peak = 0;
    std::uint64_t m_frames = 0;
    bool m_recordingOn = false;
    Recording m_recording;
};

}  // namespace hv
