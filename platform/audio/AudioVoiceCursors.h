#pragma once
// Keeps a device's mix seamless when frames and mixes differ in length. A
// device mixes ahead by what its queue needs, not by the frame's time, so
// each sound (one source's playback: source and serial) carries on from
// where the previous mix of it stopped rather than from the position its
// source reports; only a drift beyond kResync seconds (the source was moved
// on, a seek) makes it follow the source again. Sounds no longer heard are
// forgotten.
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/audio/AudioVoice.h"

namespace hv {

class AudioVoiceCursors {
public:
    static constexpr double kResync = 0.25;

    // The voices to mix next, `frames` samples at `sampleRate`, with their
    // positions carried on; remembers where each will stop.
    std::vector<AudioVoice> carryOn(const std::vector<AudioVoice>& voices, std::size_t frames,
                                    int sampleRate);
    std::size_t tracked() const { return m_cursors.size(); }

private:
    using Key = std::pair<const void*, std::uint64_t>;
    std::map<Key, double> m_cursors;  // seconds into each sound's clip
};

}  // namespace hv
