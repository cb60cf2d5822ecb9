#pragma once
// The audio backend of windowed runs: mixes the scene's voices (AudioMixer)
// into an SDL audio device, stereo float at 44.1 kHz. Each frame it tops
// the device's queue up to kLatency seconds ahead, so sound flows evenly
// however long a frame takes; the mixer carries each sound on from where the
// previous mix stopped, so the joins are seamless.
//   engine.addBackend(SdlAudioBackend::openOrSilent());
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioMixer.h"

namespace hv {

class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr float kLatency = 0.08f;  // seconds queued ahead: a slow frame must not run it dry
    static constexpr float kMaxMix = 0.25f;   // most seconds mixed in one frame

    // nullptr, with the reason in `error`, when no audio device opens.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error);
    // The SDL backend when a device opens, else the silent one (one log line).
    static std::unique_ptr<AudioBackend> openOrSilent();
    ~SdlAudioBackend() override;

    void mix(const std::vector<AudioVoice>& voices, const AudioEar& ear, float unscaledDt) override;

    // The interleaved stereo samples handed to the device by the last frame.
    const std::vector<float>& lastBuffer() const { return m_mixer.output(); }
    // Stereo frames waiting in the device's queue.
    std::size_t queuedFrames() const;

private:
    SdlAudioBackend() = default;

    std::uint32_t m_device = 0;
    bool m_subsystem = false;
    AudioMixer m_mixer;
};

}  // namespace hv
