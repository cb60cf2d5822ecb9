#pragma once
// The game's own small General MIDI stand-in, for when FluidSynth or a
// soundfont is missing and for headless runs: a few oscillator voices by
// instrument family (keys, plucked, bass, lead, pad and strings, brass) and a
// drum kit made of noise and swept sines. Up to kVoices notes at once, the
// oldest giving way.
#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/NoteSynth.h"

namespace hv {

class FallbackSynth : public NoteSynth {
public:
    static constexpr std::size_t kVoices = 40;

    void begin(const Score& score) override;
    void noteOn(int channel, int key, int velocity) override;
    void noteOff(int channel, int key) override;
    void render(float* stereo, std::size_t frames) override;

private:
    enum class Kind : std::uint8_t { Keys, Pluck, Bass, Lead, Pad, Brass, Drum };
    struct Voice {
        bool on = false, released = false;
        Kind kind = Kind::Keys;
        int channel = 0, key = 0;
        float gain = 0, left = 0, right = 0;
        double phase = 0, phase2 = 0, step = 0, t = 0, releasedAt = 0;
        float filter = 0;
        std::uint32_t noise = 1;
        std::uint64_t age = 0;
    };
    struct Channel {
        Kind kind = Kind::Keys;
        float volume = 0.8f, pan = 0.5f;
    };
    float sample(Voice& v);

    std::array<Channel, 16> m_channels{};
    std::array<Voice, kVoices> m_voices{};
    std::uint64_t m_started = 0;
};

}  // namespace hv
