#pragma once
// The menu's sound switch. On its first frame it takes every audio source
// active in the scene (the music's included) into `adSource` and applies the
// stored flag "SoundToggle" (1 = off) to all of them; sources made later are
// not affected.
#include <vector>

#include "platform/core/Component.h"

namespace hv {
class AudioSource;
class Button;
}  // namespace hv

class soundcontrol : public hv::ComponentOf<soundcontrol> {
public:
    static constexpr const char* kTypeName = "soundcontrol";

    hv::AudioSource* src = nullptr;          // found on the first frame
    std::vector<hv::AudioSource*> adSource;  // collected on the first frame
    hv::Button* soundOn = nullptr;           // shown while sounds are on
    hv::Button* soundOff = nullptr;          // shown while sounds are off

    void start() override;

    void SoundToggleOn();
    void SoundToggleOff();

    void remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) override;
    void reflect(hv::Reflector& r) override;

private:
    void applyToAll(bool mute);
};
