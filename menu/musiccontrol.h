#pragma once
// The menu's music switch, on the object that carries the music's audio
// source. The stored flag "MusicToggle" (1 = off) is applied on the first
// frame; the two operations switch and store it. Which of the two buttons is
// visible after a press is the buttons' own wiring.
#include "platform/core/Component.h"

namespace hv {
class AudioSource;
class Button;
}  // namespace hv

class musiccontrol : public hv::ComponentOf<musiccontrol> {
public:
    static constexpr const char* kTypeName = "musiccontrol";

    hv::AudioSource* src = nullptr;  // found on the first frame
    hv::Button* musicOn = nullptr;   // shown while the music plays
    hv::Button* musicOff = nullptr;  // shown while the music is off

    void start() override;

    void musicToggleOn();
    void musicToggleOff();
    void PlaySoundButton1();

    void remapReferences(const std::function<hv::GameObject*(hv::GameObject*)>& map) override;
    void reflect(hv::Reflector& r) override;

private:
    bool haveSource(const char* what) const;
};
