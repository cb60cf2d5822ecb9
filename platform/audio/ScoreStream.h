#pragma once
// A score played as it is heard: the AudioStream of a music clip. Notes are
// sent to the synthesiser sample-exactly as the mixer reads on; nothing is
// rendered ahead, so a piece costs no memory beyond the synthesiser's.
//
// It plays through FluidSynth once MusicSynth has it ready, else through
// its own FallbackSynth, switching over (once) as soon as FluidSynth is
// ready. A read that follows on from the previous one continues; a read
// from the very start after the end continues too (a looping piece rings on
// across its loop point); any other jump starts the notes again from there.
// Main thread.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/FallbackSynth.h"
#include "platform/audio/Score.h"

namespace hv {

class ScoreStream : public AudioStream {
public:
    explicit ScoreStream(std::shared_ptr<const Score> score);

    double length() const override { return m_score->length(); }
    void read(double seconds, float* stereo, std::size_t frames, int sampleRate) override;

private:
    void seek(double seconds, NoteSynth* synth);
    void release(double until);

    struct Held {
        double end;
        int channel, key;
    };
    std::shared_ptr<const Score> m_score;
    FallbackSynth m_fallback;
    NoteSynth* m_synth = nullptr;
    double m_head = -1;        // seconds of the next frame to render; < 0 before the first read
    std::size_t m_next = 0;    // the next note to start
    std::vector<Held> m_held;  // notes sounding, to be let go
};

}  // namespace hv
