#pragma once
// A General MIDI synthesiser that a ScoreStream plays: programs and
// controllers per channel, notes on and off, stereo float out at
// AudioClip::kSampleRate. Two kinds: FluidSynth with a soundfont
// (MusicSynth) and our own small one (FallbackSynth).
#include <cstddef>

#include "platform/audio/Score.h"

namespace hv {

class NoteSynth {
public:
    virtual ~NoteSynth() = default;
    // Silences everything and sets every part's program and controllers.
    virtual void begin(const Score& score) = 0;
    virtual void noteOn(int channel, int key, int velocity) = 0;
    virtual void noteOff(int channel, int key) = 0;
    // Writes `frames` interleaved left/right pairs.
    virtual void render(float* stereo, std::size_t frames) = 0;
};

}  // namespace hv
