#pragma once
// The audio backend of headless runs: mixes each frame's voices into a
// buffer that no device plays, and keeps what it heard for inspection.
#include <cstdint>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace hv {

class SilentAudioBackend : public AudioBackend {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kMaxFrameSeconds = 0.25f;  // a stall mixes no more than this

    void mix(const std::vector<AudioVoice>& voices, float unscaledDt) override;

    const std::vector<AudioVoice>& lastVoices() const { return m_voices; }
    // The mixed samples of the last frame and their largest magnitude.
    const std::vector<float>& lastBuffer() const { return m_buffer; }
    float lastPeak() const { return m_peak; }
    std::uint64_t framesMixed() const { return m_frames; }

private:
    std::vector<AudioVoice> m_voices;
    std::vector<float> m_buffer;
    float m_peak = 0;
    std::uint64_t m_frames = 0;
};

}  // namespace hv
