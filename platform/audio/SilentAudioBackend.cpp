/*
 * Turns the frame's duration into a number of samples, mixes them and keeps the voices, ear and
 * peak of that frame. While recording is on, the same mix is also appended to buffers that grow
 * until the next recording starts.
 */
#include "platform/audio/SilentAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace hv {

void SilentAudioBackend::mix(const std::vector<AudioVoice>& voices, const AudioEar& ear, float unscaledDt) {
    // A 0.016 s frame gives 706 samples per channel, a one-second stall 11025, and a zero or
    // negative time none.
    float seconds = unscaledDt > 0 ? std::min(unscaledDt, kMaxFrameSeconds) : 0.f;
    auto frames = std::size_t(std::lround(double(seconds) * kSampleRate));
    m_voices = voices;
    m_ear = ear;
    m_mixer.mix(voices, ear, frames, kSampleRate);
    m_peak = 0;
    for (float s : m_mixer.output()) m_peak = std::max(m_peak, std::fabs(s));
    ++m_frames;
    if (!m_recordingOn) return;
    auto append = [](std::vector<float>& to, const std::vector<float>& from) {
        to.insert(to.end(), from.begin(), from.end());
    };
    append(m_recording.output, m_mixer.output());
    for (std::size_t b = 0; b < kAudioBuses; ++b) append(m_recording.buses[b], m_mixer.bus(AudioBus(b)));
}

void SilentAudioBackend::record(bool on) {
    // Only starting clears the buffers, so a stopped recording can still be read.
    if (on) m_recording = {};
    m_recordingOn = on;
}

}  // namespace hv
