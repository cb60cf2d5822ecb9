#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"

namespace hv {

void SilentAudioBackend::mix(const std::vector<AudioVoice>& voices, float unscaledDt) {
    float seconds = unscaledDt > 0 ? std::min(unscaledDt, kMaxFrameSeconds) : 0.f;
    auto samples = std::size_t(std::lround(double(seconds) * kSampleRate));
    m_voices = voices;
    AudioMixer::mix(voices, m_buffer, samples, kSampleRate);
    m_peak = 0;
    for (float s : m_buffer) m_peak = std::max(m_peak, std::fabs(s));
    ++m_frames;
}

}  // namespace hv
