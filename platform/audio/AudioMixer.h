#pragma once
// Gathers what a scene makes heard and mixes it: the shared part of every
// audio backend. Mixing follows each voice from its position at the given
// rate, resampling linearly for pitch and clips of other rates.
#include <cstddef>
#include <vector>

#include "platform/audio/AudioVoice.h"

namespace hv {

class Scene;

class AudioMixer {
public:
    // Voices of every enabled source on an active object, in scene order.
    static std::vector<AudioVoice> gather(const Scene& scene);
    // Adds `frames` mono samples at `sampleRate` of every voice to `out`
    // (resized to `frames` and cleared first). Non-looping voices fall
    // silent at their clip's end; the sum is not clipped.
    static void mix(const std::vector<AudioVoice>& voices, std::vector<float>& out, std::size_t frames,
                    int sampleRate);
};

}  // namespace hv
