/*
 * Replaces each voice's reported position with the point where its previous mix stopped, as long
 * as the two nearly agree.
 */
#include "platform/audio/AudioVoiceCursors.h"

#include <cmath>

#include "platform/audio/AudioClip.h"

namespace hv {

std::vector<AudioVoice> AudioVoiceCursors::carryOn(const std::vector<AudioVoice>& voices, std::size_t frames,
                                                   int sampleRate) {
    std::vector<AudioVoice> out = voices;
    std::map<Key, double> next;
    const double seconds = sampleRate > 0 ? double(frames) / sampleRate : 0;
    for (AudioVoice& v : out) {
        Key key{v.source, v.serial};
        double length = v.clip ? v.clip->length() : 0;
        if (auto it = m_cursors.find(key); it != m_cursors.end()) {
            double drift = it->second - v.position;
            // Takes the short way round the loop: with a 4 s clip, a cursor at 0.1 and a reported
            // 3.9 give 0.2, not -3.8, so the cursor is kept.
            if (v.loop && length > 0) drift = std::remainder(drift, length);
            if (std::fabs(drift) <= kResync) v.position = it->second;
        }
        double end = v.position + double(v.pitch) * seconds;
        if (v.loop && length > 0) end = std::fmod(end, length);
        next[key] = end;
    }
    m_cursors = std::move(next);
    return out;
}

}  // namespace hv
