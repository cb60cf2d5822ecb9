#pragma once
// The ear of the scene and the master volume. The volume and the pause flag
// are global: they scale or hold every source in every scene and survive
// scene loads (a game that sets the volume to 0 stays silent until it sets
// it again or the application restarts). They belong to the running engine:
// a new engine starts at volume 1, not paused.
#include "platform/audio/AudioVoice.h"
#include "platform/core/Component.h"

namespace hv {

class AudioListener : public ComponentOf<AudioListener> {
public:
    static constexpr const char* kTypeName = "AudioListener";

    static float volume();
    // Clamped to 0..1; a non-number leaves the volume unchanged.
    static void setVolume(float v);
    // While paused no source advances and nothing is heard.
    // Each bus's volume (music, effects, interface), 0..1, on top of the
    // master volume; global and per engine like it.
    static float busVolume(AudioBus bus);
    static void setBusVolume(AudioBus bus, float v);
    static bool paused();
    static void setPaused(bool on);

    void reflect(Reflector& r) override;
};

}  // namespace hv
