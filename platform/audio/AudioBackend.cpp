#include "platform/audio/AudioBackend.h"

#include "platform/audio/AudioMixer.h"

namespace hv {

void AudioBackend::present(Scene& scene, float unscaledDt) { mix(AudioMixer::gather(scene), unscaledDt); }

}  // namespace hv
