#pragma once
// A sound: mono float PCM (-1..1) at a fixed sample rate, immutable once
// made and shared between sources; or a stream of stereo PCM made while it
// plays (long music, synthesised from note data as it is heard).
#include <memory>
#include <string>
#include <vector>

namespace hv {

// Stereo PCM made on demand. Reads come from the main thread, one stream per
// playing sound; a read that follows on from the previous one is the cheap,
// usual case, a jump restarts the stream at the new place.
class AudioStream {
public:
    virtual ~AudioStream() = default;
    virtual double length() const = 0;  // seconds
    // `frames` interleaved left/right pairs at `sampleRate` from `seconds`
    // into the stream; silence past the end.
    virtual void read(double seconds, float* stereo, std::size_t frames, int sampleRate) = 0;
};

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    // A sample rate below 1 is taken as kSampleRate.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate = kSampleRate);
    // A streamed clip: no samples of its own.
    AudioClip(std::string name, std::shared_ptr<AudioStream> stream);

    const std::string& name() const { return m_name; }
    const std::vector<float>& samples() const { return m_samples; }
    int sampleRate() const { return m_sampleRate; }
    std::size_t sampleCount() const { return m_samples.size(); }
    AudioStream* stream() const { return m_stream.get(); }
    // Seconds.
    double length() const { return m_stream ? m_stream->length() : double(m_samples.size()) / m_sampleRate; }
    // The sample at `seconds` from the start, linearly interpolated; 0
    // outside the clip, or, when `wrap`, taken modulo the length.
    float sampleAt(double seconds, bool wrap) const;

private:
    std::string m_name;
    std::vector<float> m_samples;
    int m_sampleRate;
    std::shared_ptr<AudioStream> m_stream;
};

}  // namespace hv
