#pragma once
// A sound: mono float PCM (-1..1) at a fixed sample rate, immutable once
// made and shared between sources.
#include <string>
#include <vector>

namespace hv {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // A sample rate below 1 is taken as kSampleRate.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);

    const std::string& name() const { return m_name; }
    const std::vector<float>& samples() const { return m_samples; }
    int sampleRate() const { return m_sampleRate; }
    std::size_t sampleCount() const { return m_samples.size(); }
    // Seconds.
    double length() const { return double(m_samples.size()) / m_sampleRate; }
    // The sample at `seconds` from the start, linearly interpolated; 0
    // outside the clip, or, when `wrap`, taken modulo the length.
    float sampleAt(double seconds, bool wrap) const;

private:
    std::string m_name;
    std::vector<float> m_samples;
    int m_sampleRate;
};

}  // namespace hv
