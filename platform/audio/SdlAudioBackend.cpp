/*
 * Keeps an SDL audio device fed from the main thread. Opening notes each resource in a member as
 * it is acquired, so the destructor releases just what was obtained, also when opening fails
 * halfway. From then on each mix measures the device's queue, has the mixer produce the shortfall
 * and queues the result.
 */
#include "platform/audio/SdlAudioBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioMixer.h"
#include "platform/audio/SilentAudioBackend.h"
#include "platform/core/Log.h"

namespace hv {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
    std::unique_ptr<SdlAudioBackend> b(new SdlAudioBackend());
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio does not start: ") + SDL_GetError();
        return nullptr;
    }
    // Set only once the subsystem runs: if no device opens below, destroying `b` still balances
    // this start.
    b->m_subsystem = true;
    SDL_AudioSpec want{}, have{};
    want.freq = kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    // No callback: the main thread queues what it mixed.
    b->m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (b->m_device == 0) {
        error = std::string("no audio device: ") + SDL_GetError();
        return nullptr;
    }
    // SDL opens a device paused; without this call the queue would never drain and mixing would
    // stop at the target.
    SDL_PauseAudioDevice(b->m_device, 0);
    Log::info(std::string("audio: ") + SDL_GetCurrentAudioDriver() + ", " + std::to_string(have.freq) +
              " Hz");
    return b;
}

std::unique_ptr<AudioBackend> SdlAudioBackend::openOrSilent() {
    std::string error;
    if (auto b = open(error)) return b;
    Log::warning("audio: " + error + "; the game plays silently");
    return std::make_unique<SilentAudioBackend>();
}

SdlAudioBackend::~SdlAudioBackend() {
    if (m_device) SDL_CloseAudioDevice(m_device);
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::size_t SdlAudioBackend::queuedFrames() const {
    return m_device ? SDL_GetQueuedAudioSize(m_device) / (2 * sizeof(float)) : 0;
}

void SdlAudioBackend::mix(const std::vector<AudioVoice>& voices, const AudioEar& ear, float unscaledDt) {
    const auto target = std::size_t(kLatency * kSampleRate);
    std::size_t queued = queuedFrames();
    // The target is 3528 frames: with 3000 queued, 528 are mixed. The cap below, 11025 frames,
    // binds only if kLatency is raised above kMaxMix.
    std::size_t frames = queued < target ? target - queued : 0;
    frames = std::min(frames, std::size_t(kMaxMix * kSampleRate));

    m_mixer.mix(voices, ear, frames, kSampleRate);
    const std::vector<float>& out = m_mixer.output();
    if (frames > 0 && m_device) SDL_QueueAudio(m_device, out.data(), Uint32(out.size() * sizeof(float)));
}

}  // namespace hv
