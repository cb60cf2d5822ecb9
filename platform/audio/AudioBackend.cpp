/*
 * Estimates the ear's velocity from its movement between two frames, zeroing jumps faster than
 * kMaxEarSpeed, then hands the gathered voices and that ear to mix().
 */
#include "platform/audio/AudioBackend.h"

#include "platform/audio/AudioMixer.h"

namespace hv {

void AudioBackend::present(Scene& scene, float unscaledDt) {
    AudioEar ear = AudioMixer::ear(scene);
    if (ear.present && m_lastEar.present && unscaledDt > 0) {
        ear.velocity = (ear.position - m_lastEar.position) * (1.f / unscaledDt);
        if (ear.velocity.length() > kMaxEarSpeed) ear.velocity = {};
    }
    m_lastEar = ear;
    mix(AudioMixer::gather(scene), ear, unscaledDt);
}

}  // namespace hv
