#pragma once
// An audio output. The engine calls it once per frame after the frame's
// steps (EngineBackend::present, which an audio backend always wants); it
// gathers the scene's voices and its ear and hands them to mix(). Playback
// state lives in the sources, so backends only listen: swapping the SDL
// backend for the silent one changes nothing in the game.
#include <vector>

#include "platform/audio/AudioVoice.h"
#include "platform/core/Engine.h"

namespace hv {

class AudioBackend : public EngineBackend {
public:
    static constexpr float kMaxEarSpeed = 100.f;  // m/s; a camera cut is not a flight

    bool wantsPresent() const override { return true; }
    void present(Scene& scene, float unscaledDt) override;

    // The voices to be heard for the next `unscaledDt` seconds, from `ear`.
    virtual void mix(const std::vector<AudioVoice>& voices, const AudioEar& ear, float unscaledDt) = 0;

private:
    AudioEar m_lastEar;
};

}  // namespace hv
