#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"

namespace hv {

std::vector<AudioVoice> AudioMixer::gather(const Scene& scene) {
    std::vector<AudioVoice> voices;
    for (AudioSource* s : scene.findObjectsOfType<AudioSource>())
        if (s->enabled()) s->collectVoices(voices);
    return voices;
}

void AudioMixer::mix(const std::vector<AudioVoice>& voices, std::vector<float>& out, std::size_t frames,
                     int sampleRate) {
    out.assign(frames, 0.f);
    if (sampleRate <= 0) return;
    for (const AudioVoice& v : voices) {
        if (!v.clip || v.gain <= 0) continue;
        const double step = double(v.pitch) / sampleRate;  // clip seconds per output sample
        const double length = v.clip->length();
        for (std::size_t i = 0; i < frames; ++i) {
            double t = v.position + step * double(i);
            if (!v.loop && t >= length) break;
            out[i] += v.gain * v.clip->sampleAt(t, v.loop);
        }
    }
}

}  // namespace hv
