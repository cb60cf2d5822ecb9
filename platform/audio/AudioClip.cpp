/*
 * Holds a sound's samples or its stream, and reads between samples by blending two neighbours; a
 * streamed clip has no samples, so sampleAt() gives 0 for it.
 */
#include "platform/audio/AudioClip.h"

#include <cmath>

namespace hv {

AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate)
    : m_name(std::move(name)),
      m_samples(std::move(samples)),
      m_sampleRate(sampleRate > 0 ? sampleRate : kSampleRate) {}

AudioClip::AudioClip(std::string name, std::shared_ptr<AudioStream> stream)
    : m_name(std::move(name)), m_sampleRate(kSampleRate), m_stream(std::move(stream)) {}

float AudioClip::sampleAt(double seconds, bool wrap) const {
    const std::size_t n = m_samples.size();
    if (n == 0) return 0;
    double at = seconds * m_sampleRate;
    if (wrap) {
        at = std::fmod(at, double(n));
        if (at < 0) at += double(n);
    } else if (at < 0 || at >= double(n)) {
        return 0;
    }
    std::size_t i = std::size_t(at);
    // Adding n to a tiny negative remainder can round up to n itself, one past the last sample.
    if (i >= n) i = n - 1;
    float frac = float(at - double(i));
    // A wrapped read blends the last sample into the first.
    std::size_t next = i + 1 < n ? i + 1 : (wrap ? 0 : i);
    return m_samples[i] + (m_samples[next] - m_samples[i]) * frac;
}

}  // namespace hv
